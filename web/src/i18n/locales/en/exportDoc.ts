export const exportDoc = {};

export type ExportDocStrings = typeof exportDoc;
