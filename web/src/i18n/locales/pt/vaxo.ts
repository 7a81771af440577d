import type { VaxoStrings } from '../en/vaxo';
export const vaxo: VaxoStrings = {
  toasts: {
    retry: 'Tentar novamente',
    recordingSafe: 'A gravação está segura neste computador e será enviada sozinha.',
    etaLeftSeconds: (n: number) => `faltam ≈ ${n} s`,
    etaLeftMinutes: (n: number) => `faltam ≈ ${n} min`,
    etaUsualMinutes: (n: number) => `normalmente ≈ ${n} min`,
  },
  waitTour: {
    recapReady: (name: string) => `A análise está pronta: resumo de ${name}`,
    nextSession: (name: string) => `Próxima sessão com ${name}`,
  },
  dialog: {
    inputLabel: 'Pergunta para o Vaxo',
    send: 'Enviar',
    stop: 'Parar resposta',
    writing: 'A escrever a resposta…',
    errorGeneric: 'Não foi possível responder. Tente de novo.',
    errorTranscript: 'A transcrição ainda não está pronta.',
    errorNoSessions: 'Este cliente ainda não tem sessões.',
    stopped: 'Parado',
    hypothesis: 'hipótese',
    hypothesisHint: 'Uma interpretação, não algo dito na sessão.',
    doubted: 'difere da citação',
    doubtedHint: 'A citação diz outra coisa. Verifique antes de confiar.',
    source: (n: number) => `Fonte ${n}`,
    more: (n: number) => `Mais ${n}`,
    less: 'Mostrar menos',
    deleted: 'Diálogo eliminado',
    deleteFailed: 'Não foi possível eliminar o diálogo',
    pickClient: 'Escolha um cliente: escreva @ e um nome, ou use o seletor no topo. Para ver o que o Vaxo sabe fazer, pergunte «o que sabes fazer».',
  },
};
