import type { ExportDocStrings } from '../en/exportDoc';

export const exportDoc: ExportDocStrings = {
  sessionSubtitle: 'Resumen de la sesión',
  overviewSubtitle: 'Retrato del cliente',
  metaDate: 'Fecha',
  metaMethodology: 'Enfoque',
  metaTherapist: 'Terapeuta',
  therapistFallback: 'Terapeuta',
  footer: (date) => `Generado en Vantor · ${date}`,
  pdfFilter: 'Documento PDF',
  markdownFilter: 'Markdown',
  exported: 'Archivo guardado',
  exportFailed: 'No se pudo guardar el archivo',
  nothingToExport: 'Todavía no hay nada que exportar.',
};
