import type { VaxoStrings } from '../en/vaxo';
export const vaxo: VaxoStrings = {
  toasts: {
    retry: 'Réessayer',
    recordingSafe: 'L’enregistrement est en sécurité sur cet ordinateur et sera envoyé tout seul.',
    etaLeftSeconds: (n: number) => `encore ≈ ${n} s`,
    etaLeftMinutes: (n: number) => `encore ≈ ${n} min`,
    etaUsualMinutes: (n: number) => `en général ≈ ${n} min`,
  },
  waitTour: {
    recapReady: (name: string) => `L’analyse est prête : synthèse pour ${name}`,
    nextSession: (name: string) => `Prochaine séance avec ${name}`,
  },
};
