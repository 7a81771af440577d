// One press of the start-session button starts at once; the client is the appointment's of now
// when the schedule names it in time.

export const QUICK_START_WAIT_MS = 2500;

export interface QuickStartDeps {
  /** The client of the current or next appointment, or null. */
  findClient: () => Promise<string | null>;
  /** Keeps the chosen client for the recording surfaces. */
  remember: (clientId: string) => void;
  start: (clientId: string | null) => Promise<void>;
  waitMs?: number;
}

function within<T>(p: Promise<T>, ms: number): Promise<T | null> {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), ms);
    p.then(
      (v) => {
        clearTimeout(timer);
        resolve(v);
      },
      () => {
        clearTimeout(timer);
        resolve(null);
      },
    );
  });
}

export class QuickStart {
  private resolving = false;

  constructor(private readonly deps: QuickStartDeps) {}

  /** "ignored" while an earlier press is still looking for its client. */
  async press(): Promise<'started' | 'ignored'> {
    if (this.resolving) return 'ignored';
    this.resolving = true;
    let clientId: string | null;
    try {
      clientId = await within(this.deps.findClient(), this.deps.waitMs ?? QUICK_START_WAIT_MS);
    } finally {
      this.resolving = false;
    }
    if (clientId) this.deps.remember(clientId);
    await this.deps.start(clientId);
    return 'started';
  }
}
