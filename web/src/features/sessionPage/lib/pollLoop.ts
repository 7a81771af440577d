// One polling loop of the page: a timer tick or a realtime nudge runs the poll; a nudge that comes
// while a poll runs is kept and runs once right after it, a timer tick then is dropped.

export interface PollLoopOptions {
  /** Runs one poll; "stop" ends the loop. */
  poll: () => Promise<'stop' | void>;
  /** The current interval (30 s while realtime is live, else the loop's own). */
  intervalMs: () => number;
  /** Time budget, counted as ticks × interval; null for none. */
  budgetMs: number | null;
  setTimer?: (fn: () => void, ms: number) => unknown;
  clearTimer?: (t: unknown) => void;
}

export class PollLoop {
  private timer: unknown = null;
  private running = false;
  private again = false;
  private spent = 0;
  private stopped = true;
  private readonly setTimer: (fn: () => void, ms: number) => unknown;
  private readonly clearTimer: (t: unknown) => void;

  constructor(private readonly opts: PollLoopOptions) {
    this.setTimer = opts.setTimer ?? ((fn, ms) => setTimeout(fn, ms));
    this.clearTimer = opts.clearTimer ?? ((t) => clearTimeout(t as ReturnType<typeof setTimeout>));
  }

  get active(): boolean {
    return !this.stopped;
  }

  start(): void {
    if (!this.stopped) return;
    this.stopped = false;
    this.spent = 0;
    this.arm();
  }

  stop(): void {
    this.stopped = true;
    this.again = false;
    if (this.timer !== null) this.clearTimer(this.timer);
    this.timer = null;
  }

  /** A realtime topic of this loop changed. */
  nudge(): void {
    if (this.stopped) return;
    if (this.running) {
      this.again = true;
      return;
    }
    void this.run();
  }

  private arm(): void {
    if (this.stopped) return;
    if (this.timer !== null) this.clearTimer(this.timer);
    const ms = this.opts.intervalMs();
    this.timer = this.setTimer(() => {
      this.timer = null;
      this.spent += ms;
      if (this.opts.budgetMs !== null && this.spent > this.opts.budgetMs) {
        this.stop();
        return;
      }
      if (!this.running) void this.run();
      this.arm();
    }, ms);
  }

  private async run(): Promise<void> {
    this.running = true;
    try {
      for (;;) {
        this.again = false;
        let verdict: 'stop' | void;
        try {
          verdict = await this.opts.poll();
        } catch {
          verdict = undefined;
        }
        if (verdict === 'stop') {
          this.stop();
          return;
        }
        if (!this.again || this.stopped) return;
      }
    } finally {
      this.running = false;
    }
  }
}
