import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

// The German and Brazilian formats keep their own labels in every language, as do the header rows.
export const clientPage: ClientPageStrings = {
  overview: {
    reportFormats: {
      titles: {
        soap: 'Нотатка SOAP',
        dap: 'Нотатка DAP',
        birp: 'Нотатка BIRP',
        girp: 'Нотатка GIRP',
        pie: 'Нотатка PIE',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'Аналіз SORKC',
      },
      sections: {
        soap: [['S', 'Суб’єктивні дані'], ['O', 'Об’єктивні дані'], ['A', 'Оцінка'], ['P', 'План']],
        dap: [['D', 'Дані'], ['A', 'Оцінка'], ['P', 'План']],
        birp: [['B', 'Поведінка'], ['I', 'Втручання'], ['R', 'Реакція'], ['P', 'План']],
        girp: [['G', 'Мета'], ['I', 'Втручання'], ['R', 'Реакція'], ['P', 'План']],
        pie: [['P', 'Проблема'], ['I', 'Втручання'], ['E', 'Оцінка результату']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Формат нотатки',
      menuGroupCountry: 'Формати за країнами',
      countries: {
        evolucao: 'Бразилія · Res. CFP 001/2009',
        verlauf: 'Німеччина · рекомендація PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
  },
};
