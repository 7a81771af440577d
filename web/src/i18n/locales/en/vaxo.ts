export const vaxo = {
  toasts: {
    retry: 'Retry',
    recordingSafe: 'The recording is safe on this computer and will upload by itself.',
    etaLeftSeconds: (n: number) => `≈ ${n} s left`,
    etaLeftMinutes: (n: number) => `≈ ${n} min left`,
    etaUsualMinutes: (n: number) => `usually ≈ ${n} min`,
  },
  waitTour: {
    recapReady: (name: string) => `The analysis is ready: recap for ${name}`,
    nextSession: (name: string) => `Next session with ${name}`,
  },
};

export type VaxoStrings = typeof vaxo;
