// Deletes that wait out an undo window: the call runs only after the window, an undo cancels it.

export const UNDO_WINDOW_MS = 6000;

export class DeferredActions {
  private readonly pending = new Map<string, { token: number; timer: ReturnType<typeof setTimeout> }>();
  private next = 1;

  constructor(private readonly windowMs = UNDO_WINDOW_MS) {}

  /** Schedules `run` for the item; a newer schedule of the same item replaces the older one. */
  schedule(itemId: string, run: () => void): number {
    this.cancel(itemId);
    const token = this.next++;
    const timer = setTimeout(() => {
      if (this.pending.get(itemId)?.token !== token) return;
      this.pending.delete(itemId);
      run();
    }, this.windowMs);
    this.pending.set(itemId, { token, timer });
    return token;
  }

  /** Undo: true when a scheduled call was cancelled in time. */
  cancel(itemId: string): boolean {
    const p = this.pending.get(itemId);
    if (!p) return false;
    clearTimeout(p.timer);
    this.pending.delete(itemId);
    return true;
  }

  isPending(itemId: string): boolean {
    return this.pending.has(itemId);
  }

  cancelAll(): void {
    for (const id of [...this.pending.keys()]) this.cancel(id);
  }
}
