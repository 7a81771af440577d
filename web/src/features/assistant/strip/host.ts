// The strip as the page's toast stack while the dock is mounted: one timer for the next end,
// a cue for each new or changed toast.
import { handOffToast, registerAssistantToasts, type Toast } from '@/lib/toast';
import { StripQueue, type Entry } from './queue';
import type { CueName } from './sounds';

export interface StripHostDeps {
  now: () => number;
  play: ((cue: CueName) => void) | null;
  /** "While you were recording" in the interface language. */
  heldHeading: () => string;
}

/** A strip that went away keeps taking toasts this long (a next page's dock may mount), then hands them on. */
export const HANDOFF_MS = 1_500;

export class StripHost {
  readonly queue = new StripQueue();
  private timer: ReturnType<typeof setTimeout> | null = null;
  private readonly listeners = new Set<() => void>();
  /** Grows with every change; a view reads it to know when to re-render. */
  version = 0;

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
    this.version += 1;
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

  page(): void {
    this.queue.page(this.deps.now());
    this.changed();
  }

  /** How many entries wait in the queue. */
  size(): number {
    return this.queue.entries.length;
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

  /**
   * Takes the page's toasts; after the returned function is called it keeps them for a grace
   * period (none with 0), then hands what is queued to whoever shows toasts now and stops its timers.
   */
  register(graceMs: number = HANDOFF_MS): () => void {
    const off = registerAssistantToasts({ show: (t) => this.show(t), hide: (k) => this.hide(k), active: () => true });
    let left = false;
    const leave = () => {
      off();
      if (this.timer) clearTimeout(this.timer);
      this.timer = null;
      for (const t of this.queue.drain(this.deps.now())) handOffToast(t);
    };
    return () => {
      if (left) return;
      left = true;
      if (graceMs > 0) setTimeout(leave, graceMs);
      else leave();
    };
  }
}
