export const insights = {};

export type InsightsStrings = typeof insights;
