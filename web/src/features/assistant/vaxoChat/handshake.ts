// The chat window's recap from the main window: listen first, then ask; the first answer about this
// client is taken, later ones are not. Silence turns into a direct lookup when the flags allow it.
import type { ClientRecap } from '@/features/quickStart';

export const REQUEST_EVENT = 'vantor-vaxo-chat-recap-request';
export const ANSWER_EVENT = 'vantor-vaxo-chat-recap';
export const SILENT_MS = 500;
export const DIRECT_WAIT_MS = 800;

export type RecapPhase = 'waiting' | 'silent' | 'got';

export interface HandshakeDeps {
  /** Resolves once the listener is in place. */
  listen: (event: string, cb: (payload: unknown) => void) => Promise<() => void>;
  emit: (event: string, payload: unknown) => Promise<void>;
  addRecap: (recap: ClientRecap) => void;
  /** Reads the client's recap from the cloud service; null when there is none or it failed. */
  loadRecap: (clientId: string) => Promise<ClientRecap | null>;
  flag: (name: string) => boolean;
  setTimer: (fn: () => void, ms: number) => unknown;
  clearTimer: (t: unknown) => void;
  onChange: () => void;
}

export class RecapHandshake {
  phase: RecapPhase = 'waiting';
  recapReady = false;
  private added = false;
  private ended = false;
  private stop: (() => void) | null = null;
  private readonly timers = new Set<unknown>();
  private fallbackStarted = false;

  constructor(
    private readonly clientId: string | null,
    private readonly deps: HandshakeDeps,
  ) {}

  /** Listens, then sends the request; without a client there is nothing to ask. */
  async start(): Promise<void> {
    if (!this.clientId) return;
    this.after(SILENT_MS, () => {
      if (this.phase === 'waiting') this.set({ phase: 'silent' });
    });
    try {
      const stop = await this.deps.listen(ANSWER_EVENT, (p) => this.answer(p));
      if (this.ended) {
        stop();
        return;
      }
      this.stop = stop;
    } catch {
      // Without the listener an answer cannot arrive; the silence fallback still runs.
    }
    if (this.ended) return;
    await this.deps.emit(REQUEST_EVENT, { clientId: this.clientId }).catch(() => undefined);
  }

  private answer(payload: unknown): void {
    if (this.ended || this.phase === 'got' || !payload || typeof payload !== 'object') return;
    const p = payload as { clientId?: unknown; recap?: ClientRecap | null };
    if (p.clientId !== this.clientId) return;
    if (p.recap) this.add(p.recap);
    this.set({ phase: 'got', recapReady: true });
  }

  private add(recap: ClientRecap): void {
    if (this.added) return;
    this.added = true;
    this.deps.addRecap(recap);
  }

  /** Called whenever the page's readiness or the phase changes. */
  onReady(ready: boolean): void {
    if (!ready || this.recapReady || this.ended) return;
    if (!this.clientId) {
      this.set({ recapReady: true });
      return;
    }
    if (this.phase !== 'silent' || this.fallbackStarted) return;
    this.fallbackStarted = true;
    if (!this.deps.flag('vantor-vaxo-widget') || !this.deps.flag('vantor-vaxo-widget-recap')) {
      this.set({ recapReady: true });
      return;
    }
    const clientId = this.clientId;
    this.after(DIRECT_WAIT_MS, () => this.set({ recapReady: true }));
    void this.deps.loadRecap(clientId).then(
      (recap) => {
        if (this.ended) return;
        if (recap && this.phase !== 'got') this.add(recap);
        this.set({ recapReady: true });
      },
      () => this.set({ recapReady: true }),
    );
  }

  private set(patch: Partial<Pick<RecapHandshake, 'phase' | 'recapReady'>>): void {
    if (this.ended) return;
    const before = `${this.phase}|${this.recapReady}`;
    Object.assign(this, patch);
    if (`${this.phase}|${this.recapReady}` !== before) this.deps.onChange();
  }

  private after(ms: number, fn: () => void): void {
    const t = this.deps.setTimer(() => {
      this.timers.delete(t);
      fn();
    }, ms);
    this.timers.add(t);
  }

  dispose(): void {
    this.ended = true;
    this.stop?.();
    this.stop = null;
    this.timers.forEach((t) => this.deps.clearTimer(t));
    this.timers.clear();
  }
}
