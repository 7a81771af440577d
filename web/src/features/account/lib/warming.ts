// Once a profile shows, the pages the therapist is likely to open next are read ahead in idle time.

export const WARM_CLIENTS = 5;
export const IDLE_FALLBACK_MS = 3000;

type IdleWindow = {
  requestIdleCallback?: (cb: () => void, opts: { timeout: number }) => number;
  cancelIdleCallback?: (id: number) => void;
  setTimeout: (cb: () => void, ms: number) => unknown;
  clearTimeout: (id: never) => void;
};

/** Runs `cb` when the page is idle, at the latest after `timeoutMs`; the answer cancels it. */
export function whenIdle(cb: () => void, timeoutMs: number, w: IdleWindow = window as unknown as IdleWindow): () => void {
  if (typeof w.requestIdleCallback === 'function') {
    const id = w.requestIdleCallback(cb, { timeout: timeoutMs });
    return () => w.cancelIdleCallback?.(id);
  }
  const t = w.setTimeout(cb, timeoutMs);
  return () => w.clearTimeout(t as never);
}

export interface WarmDeps {
  warmClients: (ids: string[]) => void;
  preloadSessionPage: () => void;
  prefetchAccount: () => void;
}

/** Reads ahead once per user for the page: account settings, the first clients, the session page. */
export class PageWarmer {
  private done = new Set<string>();

  constructor(private deps: WarmDeps) {}

  /** The account settings at once; clients and code are left for `idle`. */
  warm(userId: string, activeClientIds: readonly string[], idle: (cb: () => void) => () => void): () => void {
    if (this.done.has(userId)) return () => undefined;
    this.done.add(userId);
    this.deps.prefetchAccount();
    const first = activeClientIds.slice(0, WARM_CLIENTS);
    return idle(() => {
      if (first.length > 0) this.deps.warmClients(first);
      this.deps.preloadSessionPage();
    });
  }

  /** A later showing of this user warms again (after a sign-out). */
  forget(userId: string): void {
    this.done.delete(userId);
  }
}
