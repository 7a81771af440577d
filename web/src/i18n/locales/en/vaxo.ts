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
  dialog: {
    inputLabel: 'Question for Vaxo',
    send: 'Send',
    stop: 'Stop answer',
    writing: 'Writing the answer…',
    errorGeneric: 'Couldn\'t answer. Try again.',
    errorTranscript: 'The transcript isn\'t ready yet.',
    errorNoSessions: 'This client has no sessions yet.',
    stopped: 'Stopped',
    hypothesis: 'hypothesis',
    hypothesisHint: 'An interpretation, not something said in the session.',
    doubted: 'differs from the quote',
    doubtedHint: 'The quote says otherwise. Check before relying on it.',
    source: (n: number) => `Source ${n}`,
    more: (n: number) => `${n} more`,
    less: 'Show less',
    deleted: 'Dialog deleted',
    deleteFailed: 'Could not delete the dialog',
    pickClient: 'Pick a client: type @ and a name, or use the picker at the top. To see what Vaxo can do, ask “what can you do”.',
  },
};

export type VaxoStrings = typeof vaxo;
