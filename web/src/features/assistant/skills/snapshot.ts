// The schedule as the assistant last read it, per signed-in user, refreshed every five minutes.
import type { SupabaseClient } from '@supabase/supabase-js';
import { loadSchedule } from '@/features/schedule';
import { readCache } from '@/features/schedule';
import type { ScheduleData } from '@/features/schedule';

export const SNAPSHOT_FRESH_MS = 300_000;

export class ScheduleSnapshot {
  private data: ScheduleData | null = null;
  private userId: string | null = null;
  private readAt: number | null = null;
  private loading: Promise<void> | null = null;
  private gen = 0;

  constructor(
    private readonly cloud: () => SupabaseClient | null,
    private readonly sectionOn: () => boolean,
    private readonly now: () => number = Date.now,
  ) {}

  /** The schedule, or null while it loads (a load then starts). */
  read(userId: string | null): ScheduleData | null {
    if (!userId || !this.sectionOn()) return null;
    if (this.userId !== userId) {
      this.gen += 1;
      this.userId = userId;
      this.readAt = null;
      this.loading = null;
      this.data = readCache(userId)?.data ?? null;
    }
    if (this.readAt === null || this.now() - this.readAt >= SNAPSHOT_FRESH_MS) void this.load(userId);
    return this.data;
  }

  /** Loads now (after a change the assistant made). */
  reload(): Promise<void> {
    if (!this.userId) return Promise.resolve();
    this.loading = null;
    return this.load(this.userId);
  }

  /** Resolves when the load in flight, if any, is done. */
  settled(): Promise<void> {
    return this.loading ?? Promise.resolve();
  }

  reset(): void {
    this.gen += 1;
    this.data = null;
    this.userId = null;
    this.readAt = null;
    this.loading = null;
  }

  private load(userId: string): Promise<void> {
    if (this.loading) return this.loading;
    const c = this.cloud();
    if (!c) return Promise.resolve();
    const gen = this.gen;
    const p = loadSchedule(c, userId)
      .then((loaded) => {
        if (gen !== this.gen) return;
        this.data = loaded.data;
        this.readAt = this.now();
      })
      .catch(() => undefined)
      .finally(() => {
        if (this.loading === p) this.loading = null;
      });
    this.loading = p;
    return p;
  }
}
