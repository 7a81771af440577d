// Autosave of the website document: a quiet period after each change, one save at a time, always
// the newest document, and photos the saved document dropped removed only once the save succeeded.

export const AUTOSAVE_DELAY_MS = 700;

export interface AutosaveDeps<D> {
  save: (doc: D) => Promise<void>;
  /** The photo paths a document references. */
  photosOf: (doc: D) => ReadonlySet<string>;
  removePhotos: (paths: string[]) => Promise<void>;
  /** A save succeeded and no other change is waiting. */
  onSaved: () => void;
  /** A save failed; `retry` restarts the queue with the newest document. */
  onFailed: (error: unknown) => void;
  /** Removing dropped photos failed; they are tried again after the next successful save. */
  onRemoveFailed: (error: unknown) => void;
  delayMs?: number;
}

export class Autosave<D> {
  private latest: D;
  private saved: D;
  private queued: D | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private busy = false;
  private idleWaiters: (() => void)[] = [];
  /** Photos that some version of the document referenced and that were not removed yet. */
  private readonly known: Set<string>;

  constructor(
    initial: D,
    private readonly deps: AutosaveDeps<D>,
  ) {
    this.latest = initial;
    this.saved = initial;
    this.known = new Set(deps.photosOf(initial));
  }

  get current(): D {
    return this.latest;
  }

  /** Whether the newest document differs from the last one saved. */
  get dirty(): boolean {
    return this.latest !== this.saved;
  }

  change(doc: D): void {
    this.latest = doc;
    for (const p of this.deps.photosOf(doc)) this.known.add(p);
    this.clearTimer();
    this.timer = setTimeout(() => {
      this.timer = null;
      this.enqueue();
    }, this.deps.delayMs ?? AUTOSAVE_DELAY_MS);
  }

  /** Saves a waiting change now (leaving the editor, opening the preview). */
  flush(): void {
    if (this.timer === null) return;
    this.clearTimer();
    this.enqueue();
  }

  /** After a failure: saves the newest document. */
  retry(): void {
    this.clearTimer();
    if (this.dirty) this.enqueue();
  }

  /** Resolves when no save is running or queued. */
  whenIdle(): Promise<void> {
    if (!this.busy) return Promise.resolve();
    return new Promise((resolve) => this.idleWaiters.push(resolve));
  }

  private clearTimer() {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private enqueue() {
    this.queued = this.latest;
    if (this.busy) return;
    this.busy = true;
    void this.drain();
  }

  private async drain() {
    while (this.queued !== null) {
      const doc = this.queued;
      this.queued = null;
      try {
        await this.deps.save(doc);
      } catch (error) {
        this.queued = null;
        this.deps.onFailed(error);
        break;
      }
      this.saved = doc;
      if (this.timer === null && this.queued === null) this.deps.onSaved();
      await this.removeDropped(doc);
    }
    // No await between the loop's last check and here, so an enqueue cannot slip in unnoticed.
    this.busy = false;
    const waiters = this.idleWaiters;
    this.idleWaiters = [];
    for (const w of waiters) w();
  }

  private async removeDropped(saved: D) {
    const keep = new Set([...this.deps.photosOf(saved), ...this.deps.photosOf(this.latest)]);
    if (this.queued !== null) for (const p of this.deps.photosOf(this.queued)) keep.add(p);
    const dropped = [...this.known].filter((p) => !keep.has(p));
    if (dropped.length === 0) return;
    try {
      await this.deps.removePhotos(dropped);
      for (const p of dropped) this.known.delete(p);
    } catch (error) {
      this.deps.onRemoveFailed(error);
    }
  }
}
