// One-section regenerations: each can be stopped, and a stop always brings the snapshot back.

export type RegenOutcome<T> = { kind: 'done'; result: T } | { kind: 'stopped' } | { kind: 'failed'; error: unknown };

interface Running {
  ctl: AbortController;
  stopped: boolean;
  restore: () => Promise<void>;
}

export class SectionRegenerations {
  private readonly running = new Map<string, Running>();

  isRunning(key: string): boolean {
    return this.running.has(key);
  }

  /**
   * Runs the call for a section. `restore` writes the snapshot taken before it back; it runs when
   * the user stops, and again when a stopped call still completes later.
   */
  async run<T>(key: string, call: (signal: AbortSignal) => Promise<T>, restore: () => Promise<void>): Promise<RegenOutcome<T>> {
    if (this.running.has(key)) return { kind: 'stopped' };
    const entry: Running = { ctl: new AbortController(), stopped: false, restore };
    this.running.set(key, entry);
    try {
      const result = await call(entry.ctl.signal);
      if (entry.stopped) {
        await restore().catch(() => undefined);
        return { kind: 'stopped' };
      }
      return { kind: 'done', result };
    } catch (error) {
      return entry.stopped ? { kind: 'stopped' } : { kind: 'failed', error };
    } finally {
      if (this.running.get(key) === entry) this.running.delete(key);
    }
  }

  /** Stops a running regeneration and restores its snapshot; false when none ran. */
  async stop(key: string): Promise<boolean> {
    const entry = this.running.get(key);
    if (!entry) return false;
    entry.stopped = true;
    this.running.delete(key);
    entry.ctl.abort();
    await entry.restore().catch(() => undefined);
    return true;
  }
}
