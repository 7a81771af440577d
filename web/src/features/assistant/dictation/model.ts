// The on-device speech model as the program reports it: how much of it is downloaded, and whether
// it is ready or failed. A browser has nothing to download.
export interface ModelState {
  pct: number;
  ready: boolean;
  failed: boolean;
}

export const DOWNLOADING: ModelState = { pct: 0, ready: false, failed: false };
export const NOTHING_TO_DOWNLOAD: ModelState = { pct: 100, ready: true, failed: false };

/** A "vantor-dictation-progress" payload, or null when it is not one. */
export function readProgress(p: unknown): ModelState | null {
  if (!p || typeof p !== 'object') return null;
  const o = p as Record<string, unknown>;
  if (typeof o.pct !== 'number' || !Number.isFinite(o.pct) || typeof o.ready !== 'boolean' || typeof o.failed !== 'boolean') return null;
  return { pct: Math.round(Math.min(100, Math.max(0, o.pct))), ready: o.ready, failed: o.failed };
}

/** Whether the views say the model is still on its way. */
export function modelDownloading(m: ModelState): boolean {
  return !m.ready && !m.failed;
}

export class DictationModel {
  private value: ModelState;
  private readonly listeners = new Set<() => void>();

  constructor(desktop: boolean) {
    this.value = desktop ? DOWNLOADING : NOTHING_TO_DOWNLOAD;
  }

  get state(): ModelState {
    return this.value;
  }

  /** Every payload the program sends replaces the state; anything else is ignored. */
  progress(p: unknown): void {
    const next = readProgress(p);
    if (next) this.set(next);
  }

  /** The program refused to prepare the model: nothing is coming until it says otherwise. */
  prepareFailed(): void {
    if (modelDownloading(this.value)) this.set({ ...this.value, failed: true });
  }

  readonly subscribe = (l: () => void): (() => void) => {
    this.listeners.add(l);
    return () => void this.listeners.delete(l);
  };

  private set(next: ModelState): void {
    this.value = next;
    for (const l of [...this.listeners]) l();
  }
}
