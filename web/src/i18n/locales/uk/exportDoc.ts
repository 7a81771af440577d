import type { ExportDocStrings } from '../en/exportDoc';

export const exportDoc: ExportDocStrings = {
  sessionSubtitle: 'Зведення сесії',
  overviewSubtitle: 'Портрет клієнта',
  metaDate: 'Дата',
  metaMethodology: 'Метод',
  metaTherapist: 'Терапевт',
  therapistFallback: 'Терапевт',
  footer: (date) => `Створено у Vantor · ${date}`,
  pdfFilter: 'Документ PDF',
  markdownFilter: 'Markdown',
  exported: 'Файл збережено',
  exportFailed: 'Не вдалося зберегти файл',
  nothingToExport: 'Експортувати поки нічого.',
};
