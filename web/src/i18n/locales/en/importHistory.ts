export const importHistory = {};

export type ImportHistoryStrings = typeof importHistory;
