import type { ExportDocStrings } from '../en/exportDoc';

export const exportDoc: ExportDocStrings = {
  sessionSubtitle: 'Resumo da sessão',
  overviewSubtitle: 'Retrato do cliente',
  metaDate: 'Data',
  metaMethodology: 'Abordagem',
  metaTherapist: 'Terapeuta',
  therapistFallback: 'Terapeuta',
  footer: (date) => `Gerado no Vantor · ${date}`,
  pdfFilter: 'Documento PDF',
  markdownFilter: 'Markdown',
  exported: 'Arquivo salvo',
  exportFailed: 'Não foi possível salvar o arquivo',
  nothingToExport: 'Ainda não há nada para exportar.',
};
