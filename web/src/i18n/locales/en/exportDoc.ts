export const exportDoc = {
  sessionSubtitle: 'Session summary',
  overviewSubtitle: 'Client portrait',
  metaDate: 'Date',
  metaMethodology: 'Method',
  metaTherapist: 'Therapist',
  therapistFallback: 'Therapist',
  footer: (date: string) => `Generated in Vantor · ${date}`,
  pdfFilter: 'PDF document',
  markdownFilter: 'Markdown',
  exported: 'File saved',
  exportFailed: 'Couldn’t save the file',
  nothingToExport: 'There is nothing to export yet.',
};

export type ExportDocStrings = typeof exportDoc;
