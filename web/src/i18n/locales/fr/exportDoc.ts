import type { ExportDocStrings } from '../en/exportDoc';

export const exportDoc: ExportDocStrings = {
  sessionSubtitle: 'Synthèse de séance',
  overviewSubtitle: 'Portrait du client',
  metaDate: 'Date',
  metaMethodology: 'Approche',
  metaTherapist: 'Thérapeute',
  therapistFallback: 'Thérapeute',
  footer: (date) => `Généré dans Vantor · ${date}`,
  pdfFilter: 'Document PDF',
  markdownFilter: 'Markdown',
  exported: 'Fichier enregistré',
  exportFailed: 'Impossible d’enregistrer le fichier',
  nothingToExport: 'Il n’y a encore rien à exporter.',
};
