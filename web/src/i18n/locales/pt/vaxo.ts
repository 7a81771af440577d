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
};
