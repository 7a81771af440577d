// Writes to the running recording's draft: one at a time, in order; those made before the draft is
// known wait (the latest of each kind) and run when it is found.
export type DraftWrite = (draftId: string) => Promise<unknown>;

interface Waiting {
  write: DraftWrite;
  resolve: (v: unknown) => void;
  reject: (e: unknown) => void;
}

export class DraftSync {
  private id: string | null = null;
  private tail: Promise<unknown> = Promise.resolve();
  private waiting = new Map<string, Waiting>();

  get draftId(): string | null {
    return this.id;
  }

  /** Runs after the previous write ended, failed or not. */
  private chain(write: DraftWrite, id: string): Promise<unknown> {
    const run = this.tail.then(
      () => write(id),
      () => write(id),
    );
    this.tail = run.catch(() => undefined);
    return run;
  }

  /** A write of one kind; before the draft is known it replaces an earlier waiting write of that kind. */
  write(kind: string, write: DraftWrite): Promise<unknown> {
    if (this.id) return this.chain(write, this.id);
    return new Promise((resolve, reject) => {
      this.waiting.get(kind)?.resolve(undefined);
      this.waiting.set(kind, { write, resolve, reject });
    });
  }

  hasWaiting(kind: string): boolean {
    return this.waiting.has(kind);
  }

  /** The draft was found: the waiting writes run in the order they were first asked for. */
  bind(draftId: string): void {
    if (this.id) return;
    this.id = draftId;
    const list = [...this.waiting.values()];
    this.waiting.clear();
    for (const w of list) this.chain(w.write, draftId).then(w.resolve, w.reject);
  }

  /** Resolves when every write asked so far has ended. */
  idle(): Promise<void> {
    return this.tail.then(() => undefined);
  }
}
