import type { InsightsStrings } from '../en/insights';

export const insights: InsightsStrings = {};
