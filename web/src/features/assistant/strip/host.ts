// The strip as the page's toast stack while the dock is mounted: one timer for the next end,
// a cue for each new or changed toast.
import { registerAssistantToasts, type Toast } from '@/lib/toast';
import { StripQueue, type Entry } from './queue';
import type { CueName } from './sounds';

export interface StripHostDeps {
  now: () => number;
  play: ((cue: CueName) => void) | null;
  /** "While you were recording" in the interface language. */
  heldHeading: () => string;
}

export class StripHost {
  readonly queue = new StripQueue();
  private timer: ReturnType<typeof setTimeout> | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly deps: StripHostDeps) {}

  subscribe(cb: () => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }

  current(): Entry | null {
    return this.queue.current();
  }

  private changed(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    const end = this.queue.nextEnd();
    if (end !== null) {
      this.timer = setTimeout(() => {
        this.timer = null;
        this.queue.expire(this.deps.now());
        this.changed();
      }, Math.max(0, end - this.deps.now()) + 5);
    }
    this.listeners.forEach((l) => l());
  }

  show(toast: Toast): void {
    const cue = this.queue.add(toast, this.deps.now());
    if (cue) this.deps.play?.(cue);
    this.changed();
  }

  hide(key: string): void {
    this.queue.hide(key, this.deps.now());
    this.changed();
  }

  dismiss(slot: string): void {
    this.queue.dismiss(slot, this.deps.now());
    this.changed();
  }

  runAction(slot: string, index: number): void {
    this.queue.runAction(slot, index, this.deps.now());
    this.changed();
  }

  setHover(on: boolean): void {
    this.queue.setHover(on, this.deps.now());
    this.changed();
  }

  setRecording(on: boolean): void {
    const cue = this.queue.setRecording(on, this.deps.now(), this.deps.heldHeading());
    if (cue) this.deps.play?.(cue);
    this.changed();
  }

  /** Takes the page's toasts until the returned function is called; then stops its timer. */
  register(): () => void {
    const off = registerAssistantToasts({ show: (t) => this.show(t), hide: (k) => this.hide(k), active: () => true });
    return () => {
      off();
      if (this.timer) clearTimeout(this.timer);
      this.timer = null;
    };
  }
}
