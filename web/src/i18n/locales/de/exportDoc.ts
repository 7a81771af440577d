import type { ExportDocStrings } from '../en/exportDoc';

export const exportDoc: ExportDocStrings = {
  sessionSubtitle: 'Sitzungszusammenfassung',
  overviewSubtitle: 'Klientenporträt',
  metaDate: 'Datum',
  metaMethodology: 'Methode',
  metaTherapist: 'Therapeut',
  therapistFallback: 'Therapeut',
  footer: (date) => `Erstellt in Vantor · ${date}`,
  pdfFilter: 'PDF-Dokument',
  markdownFilter: 'Markdown',
  exported: 'Datei gespeichert',
  exportFailed: 'Die Datei konnte nicht gespeichert werden',
  nothingToExport: 'Es gibt noch nichts zu exportieren.',
};
