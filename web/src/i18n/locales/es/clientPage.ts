import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

// The German and Brazilian formats keep their own labels in every language, as do the header rows.
export const clientPage: ClientPageStrings = {
  overview: {
    reportFormats: {
      titles: {
        soap: 'Nota SOAP',
        dap: 'Nota DAP',
        birp: 'Nota BIRP',
        girp: 'Nota GIRP',
        pie: 'Nota PIE',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'Análisis SORKC',
      },
      sections: {
        soap: [['S', 'Subjetivo'], ['O', 'Objetivo'], ['A', 'Evaluación'], ['P', 'Plan']],
        dap: [['D', 'Datos'], ['A', 'Evaluación'], ['P', 'Plan']],
        birp: [['B', 'Conducta'], ['I', 'Intervención'], ['R', 'Respuesta'], ['P', 'Plan']],
        girp: [['G', 'Objetivo'], ['I', 'Intervención'], ['R', 'Respuesta'], ['P', 'Plan']],
        pie: [['P', 'Problema'], ['I', 'Intervención'], ['E', 'Evaluación']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Formato de nota',
      menuGroupCountry: 'Formatos por país',
      countries: {
        evolucao: 'Brasil · Res. CFP 001/2009',
        verlauf: 'Alemania · recomendación de la PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
  },
};
