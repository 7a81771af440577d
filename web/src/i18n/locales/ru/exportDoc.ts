import type { ExportDocStrings } from '../en/exportDoc';

export const exportDoc: ExportDocStrings = {
  sessionSubtitle: 'Сводка сессии',
  overviewSubtitle: 'Портрет клиента',
  metaDate: 'Дата',
  metaMethodology: 'Метод',
  metaTherapist: 'Терапевт',
  therapistFallback: 'Терапевт',
  footer: (date) => `Создано в Vantor · ${date}`,
  pdfFilter: 'Документ PDF',
  markdownFilter: 'Markdown',
  exported: 'Файл сохранён',
  exportFailed: 'Не удалось сохранить файл',
  nothingToExport: 'Экспортировать пока нечего.',
};
