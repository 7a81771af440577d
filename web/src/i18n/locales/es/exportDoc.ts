import type { ExportDocStrings } from '../en/exportDoc';

export const exportDoc: ExportDocStrings = {};
