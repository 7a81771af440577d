export const clientPage = {
  overview: {
    reportFormats: {
      titles: {
        soap: 'SOAP note',
        dap: 'DAP note',
        birp: 'BIRP note',
        girp: 'GIRP note',
        pie: 'PIE note',
        evolucao: 'Evolução',
        verlauf: 'Verlaufsdokumentation',
        sorkc: 'SORKC analysis',
      },
      sections: {
        soap: [['S', 'Subjective'], ['O', 'Objective'], ['A', 'Assessment'], ['P', 'Plan']],
        dap: [['D', 'Data'], ['A', 'Assessment'], ['P', 'Plan']],
        birp: [['B', 'Behavior'], ['I', 'Intervention'], ['R', 'Response'], ['P', 'Plan']],
        girp: [['G', 'Goal'], ['I', 'Intervention'], ['R', 'Response'], ['P', 'Plan']],
        pie: [['P', 'Problem'], ['I', 'Intervention'], ['E', 'Evaluation']],
        evolucao: [['A', 'Avaliação da demanda'], ['O', 'Definição de objetivos'], ['E', 'Registro da evolução dos atendimentos'], ['X', 'Encaminhamento / Encerramento']],
        verlauf: [
          ['T', 'Thema auf der Erzählebene'],
          ['V', 'Psychotherapeutisches Verständnis'],
          ['I', 'Interventionen und Reaktionen'],
          ['B', 'Veränderungen im psychischen Befund'],
          ['D', 'Veränderungen der Behandlungsentwicklung'],
          ['E', 'Epikrise'],
        ],
        sorkc: [['S', 'Stimulus'], ['O', 'Organismus'], ['R', 'Reaktion'], ['K', 'Kontingenz'], ['C', 'Konsequenz']],
      } as Record<string, [string, string][]>,
      menuGroup: 'Note format',
      menuGroupCountry: 'Formats by country',
      countries: {
        evolucao: 'Brazil · Res. CFP 001/2009',
        verlauf: 'Germany · PTK NRW recommendation',
      },
      header: {
        identification: 'Identificação',
        date: 'Datum',
        time: 'Zeit',
        sessionNumber: 'Nr. der Sitzung',
        minutes: (n: number) => `${n} Min.`,
        dateLocales: { evolucao: 'pt-BR', verlauf: 'de-DE' },
      },
    },
  },
};

export type ClientPageStrings = typeof clientPage;
