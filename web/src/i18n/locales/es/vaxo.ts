import type { VaxoStrings } from '../en/vaxo';
export const vaxo: VaxoStrings = {
  toasts: {
    retry: 'Reintentar',
    recordingSafe: 'La grabación está a salvo en este ordenador y se subirá sola.',
    etaLeftSeconds: (n: number) => `quedan ≈ ${n} s`,
    etaLeftMinutes: (n: number) => `quedan ≈ ${n} min`,
    etaUsualMinutes: (n: number) => `normalmente ≈ ${n} min`,
  },
  waitTour: {
    recapReady: (name: string) => `El análisis está listo: resumen de ${name}`,
    nextSession: (name: string) => `Próxima sesión con ${name}`,
  },
};
