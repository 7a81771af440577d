import type { ImportHistoryStrings } from '../en/importHistory';

export const importHistory: ImportHistoryStrings = {};
