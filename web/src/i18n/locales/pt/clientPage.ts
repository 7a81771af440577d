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
        sorkc: 'Análise SORKC',
      },
      sections: {
        soap: [['S', 'Subjetivo'], ['O', 'Objetivo'], ['A', 'Avaliação'], ['P', 'Plano']],
        dap: [['D', 'Dados'], ['A', 'Avaliação'], ['P', 'Plano']],
        birp: [['B', 'Comportamento'], ['I', 'Intervenção'], ['R', 'Resposta'], ['P', 'Plano']],
        girp: [['G', 'Meta'], ['I', 'Intervenção'], ['R', 'Resposta'], ['P', 'Plano']],
        pie: [['P', 'Problema'], ['I', 'Intervenção'], ['E', 'Avaliação']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Formato da nota',
      menuGroupCountry: 'Formatos por país',
      countries: {
        evolucao: 'Brasil · Res. CFP 001/2009',
        verlauf: 'Alemanha · recomendação da PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
  },
};
