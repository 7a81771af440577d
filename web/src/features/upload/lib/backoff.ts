// Retry delays per recording family after consecutive upload failures.

export const BACKOFF_DELAYS_MS = [60_000, 120_000, 300_000, 900_000, 1_800_000];

export class Backoff {
  private table = new Map<string, { failures: number; nextAttemptAt: number }>();

  noteFailure(family: string, now: number): number {
    const failures = (this.table.get(family)?.failures ?? 0) + 1;
    const delay = BACKOFF_DELAYS_MS[Math.min(failures, BACKOFF_DELAYS_MS.length) - 1];
    this.table.set(family, { failures, nextAttemptAt: now + delay });
    return delay;
  }
  isBackedOff(family: string, now: number): boolean {
    const e = this.table.get(family);
    return !!e && now < e.nextAttemptAt;
  }
  clear(family: string): void {
    this.table.delete(family);
  }
  clearAll(): void {
    this.table.clear();
  }
}
