// One pause/stop action at a time per page, with an optimistic paused value.

export class ActionController {
  private running: string | null = null;
  private optimistic: boolean | null = null;
  private real = false;
  private listeners = new Set<() => void>();

  subscribe(cb: () => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }
  private changed() {
    for (const cb of Array.from(this.listeners)) cb();
  }

  get isActionBusy(): boolean {
    return this.running !== null;
  }
  actionBusy(name: string): boolean {
    return this.running === name;
  }
  get effectivePaused(): boolean {
    return this.optimistic ?? this.real;
  }

  setRealPaused(paused: boolean): void {
    this.real = paused;
    if (this.optimistic === paused) this.optimistic = null;
    this.changed();
  }

  async runAction<T>(name: string, fn: () => Promise<T>): Promise<T | null> {
    if (this.running !== null) return null;
    this.running = name;
    this.changed();
    try {
      return await fn();
    } finally {
      this.running = null;
      this.changed();
    }
  }

  async requestPauseToggle(pause: () => Promise<unknown>, resume: () => Promise<unknown>): Promise<void> {
    if (this.running !== null) return;
    const target = !this.effectivePaused;
    this.optimistic = target;
    this.changed();
    try {
      const ran = await this.runAction('pause', async () => {
        await (target ? pause() : resume());
        return true;
      });
      if (ran === null) this.optimistic = null;
    } catch (e) {
      this.optimistic = null;
      this.changed();
      throw e;
    }
    if (this.optimistic === this.real) this.optimistic = null;
    this.changed();
  }
}
