import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

// The German and Brazilian formats keep their own labels in every language, as do the header rows.
export const clientPage: ClientPageStrings = {
  overview: {
    reportFormats: {
      titles: {
        soap: 'SOAP-Notiz',
        dap: 'DAP-Notiz',
        birp: 'BIRP-Notiz',
        girp: 'GIRP-Notiz',
        pie: 'PIE-Notiz',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'SORKC-Analyse',
      },
      sections: {
        soap: [['S', 'Subjektiv'], ['O', 'Objektiv'], ['A', 'Einschätzung'], ['P', 'Plan']],
        dap: [['D', 'Daten'], ['A', 'Einschätzung'], ['P', 'Plan']],
        birp: [['B', 'Verhalten'], ['I', 'Intervention'], ['R', 'Reaktion'], ['P', 'Plan']],
        girp: [['G', 'Ziel'], ['I', 'Intervention'], ['R', 'Reaktion'], ['P', 'Plan']],
        pie: [['P', 'Problem'], ['I', 'Intervention'], ['E', 'Bewertung']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Notizformat',
      menuGroupCountry: 'Formate nach Land',
      countries: {
        evolucao: 'Brasilien · Res. CFP 001/2009',
        verlauf: 'Deutschland · Empfehlung der PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
  },
};
