import type { VaxoStrings } from '../en/vaxo';
export const vaxo: VaxoStrings = {
  toasts: {
    retry: 'Erneut versuchen',
    recordingSafe: 'Die Aufnahme ist auf diesem Computer sicher und wird von selbst hochgeladen.',
    etaLeftSeconds: (n: number) => `noch ≈ ${n} s`,
    etaLeftMinutes: (n: number) => `noch ≈ ${n} Min.`,
    etaUsualMinutes: (n: number) => `meist ≈ ${n} Min.`,
  },
  waitTour: {
    recapReady: (name: string) => `Die Analyse ist fertig: Rückblick für ${name}`,
    nextSession: (name: string) => `Nächste Sitzung mit ${name}`,
  },
};
