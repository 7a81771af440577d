import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

// The German and Brazilian formats keep their own labels in every language, as do the header rows.
export const clientPage: ClientPageStrings = {
  overview: {
    reportFormats: {
      titles: {
        soap: 'Заметка SOAP',
        dap: 'Заметка DAP',
        birp: 'Заметка BIRP',
        girp: 'Заметка GIRP',
        pie: 'Заметка PIE',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'Анализ SORKC',
      },
      sections: {
        soap: [['S', 'Субъективные данные'], ['O', 'Объективные данные'], ['A', 'Оценка'], ['P', 'План']],
        dap: [['D', 'Данные'], ['A', 'Оценка'], ['P', 'План']],
        birp: [['B', 'Поведение'], ['I', 'Вмешательство'], ['R', 'Реакция'], ['P', 'План']],
        girp: [['G', 'Цель'], ['I', 'Вмешательство'], ['R', 'Реакция'], ['P', 'План']],
        pie: [['P', 'Проблема'], ['I', 'Вмешательство'], ['E', 'Оценка результата']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Формат заметки',
      menuGroupCountry: 'Форматы по странам',
      countries: {
        evolucao: 'Бразилия · Res. CFP 001/2009',
        verlauf: 'Германия · рекомендация PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
  },
};
