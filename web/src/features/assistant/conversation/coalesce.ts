// Streamed text deltas are buffered and applied at most once per animation frame or after 50 ms,
// whichever comes first, so a fast stream re-renders once per frame.
export interface FrameClock {
  frame: (cb: () => void) => number;
  cancelFrame: (id: number) => void;
  timeout: (cb: () => void, ms: number) => number;
  cancelTimeout: (id: number) => void;
}

export const FLUSH_MS = 50;

export function browserClock(): FrameClock {
  const hasFrame = typeof requestAnimationFrame === 'function';
  return {
    frame: (cb) => (hasFrame ? requestAnimationFrame(() => cb()) : (setTimeout(cb, 16) as unknown as number)),
    cancelFrame: (id) => (hasFrame ? cancelAnimationFrame(id) : clearTimeout(id)),
    timeout: (cb, ms) => setTimeout(cb, ms) as unknown as number,
    cancelTimeout: (id) => clearTimeout(id),
  };
}

export interface Delta {
  text: string;
  part: number | null;
}

export class DeltaBuffer {
  private pending: Delta[] = [];
  private frameId: number | null = null;
  private timerId: number | null = null;

  constructor(
    private readonly clock: FrameClock,
    private readonly apply: (deltas: Delta[]) => void,
  ) {}

  push(d: Delta): void {
    const last = this.pending.at(-1);
    if (last && last.part === d.part) last.text += d.text;
    else this.pending.push({ ...d });
    if (this.frameId === null) this.frameId = this.clock.frame(() => this.flush());
    if (this.timerId === null) this.timerId = this.clock.timeout(() => this.flush(), FLUSH_MS);
  }

  /** Applies what is buffered now (before another event, at stop, at the end). */
  flush(): void {
    this.cancel();
    const out = this.pending;
    this.pending = [];
    if (out.length) this.apply(out);
  }

  /** Drops the buffer and its scheduled flush. */
  discard(): void {
    this.cancel();
    this.pending = [];
  }

  private cancel(): void {
    if (this.frameId !== null) this.clock.cancelFrame(this.frameId);
    if (this.timerId !== null) this.clock.cancelTimeout(this.timerId);
    this.frameId = null;
    this.timerId = null;
  }
}
