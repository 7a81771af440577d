import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

// The German and Brazilian formats keep their own labels in every language, as do the header rows.
export const clientPage: ClientPageStrings = {
  overview: {
    reportFormats: {
      titles: {
        soap: 'Note SOAP',
        dap: 'Note DAP',
        birp: 'Note BIRP',
        girp: 'Note GIRP',
        pie: 'Note PIE',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'Analyse SORKC',
      },
      sections: {
        soap: [['S', 'Subjectif'], ['O', 'Objectif'], ['A', 'Évaluation'], ['P', 'Plan']],
        dap: [['D', 'Données'], ['A', 'Évaluation'], ['P', 'Plan']],
        birp: [['B', 'Comportement'], ['I', 'Intervention'], ['R', 'Réponse'], ['P', 'Plan']],
        girp: [['G', 'Objectif'], ['I', 'Intervention'], ['R', 'Réponse'], ['P', 'Plan']],
        pie: [['P', 'Problème'], ['I', 'Intervention'], ['E', 'Évaluation']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Format de note',
      menuGroupCountry: 'Formats par pays',
      countries: {
        evolucao: 'Brésil · Res. CFP 001/2009',
        verlauf: 'Allemagne · recommandation de la PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
  },
};
