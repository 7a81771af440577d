// The main window looks for finished notes on its own schedule and tells the therapist about new
// ones; a burst after a long pause is marked quietly instead of raising a pile of alerts.
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';
import { pageStorage, recordFirstNote } from '@/features/assistant';
import { markNotified, wasNotified } from './noteReady';

export const FAST_MS = 15_000;
export const SLOW_MAX_MS = 300_000;
export const LOOKBACK_MS = 86_400_000;
export const FRESH_PROCESSING_MS = 1_800_000;
export const SESSIONS_LIMIT = 300;
/** More new notes than this at once are marked without a word. */
export const BATCH_MAX = 3;

export const SESSION_COLUMNS = 'id, status, note_status, telemetry_session_id, updated_at, client_id, session_date';

export interface SessionRow {
  id: string;
  status: string | null;
  note_status: string | null;
  telemetry_session_id: string | null;
  updated_at: string | null;
  client_id: string | null;
  session_date: string | null;
}

const PROCESSING = ['ready', 'uploading', 'ready_for_transcription', 'transcribing'];

/** The user's real sessions touched since `sinceMs`, newest first; null when the read fails. */
export async function querySessions(sb: SupabaseClient, sinceMs: number): Promise<SessionRow[] | null> {
  const { data, error } = await sb
    .from('sessions')
    .select(SESSION_COLUMNS)
    .eq('is_demo', false)
    .gte('updated_at', new Date(sinceMs).toISOString())
    .order('updated_at', { ascending: false })
    .limit(SESSIONS_LIMIT);
  if (error || !Array.isArray(data)) return null;
  return (data as unknown as SessionRow[]).filter((r) => r && typeof r.id === 'string' && r.id);
}

function updatedMs(r: SessionRow): number {
  const t = r.updated_at ? Date.parse(r.updated_at) : NaN;
  return Number.isFinite(t) ? t : NaN;
}

/** A note is being written, or a fresh recording is still on its way to one. */
export function inProgress(r: SessionRow, now: number): boolean {
  if (r.note_status === 'generating') return true;
  if (r.note_status !== null && r.note_status !== undefined) return false;
  if (!PROCESSING.includes(r.status ?? '')) return false;
  const t = updatedMs(r);
  return Number.isFinite(t) && now - t <= FRESH_PROCESSING_MS;
}

export interface Timers {
  set(fn: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

export interface PollerDeps {
  now(): number;
  timers: Timers;
  /** Note-ready alerts switched on. */
  enabled(): boolean;
  /** The signed-in user, or null. */
  userId(): Promise<string | null>;
  query(sinceMs: number): Promise<SessionRow[] | null>;
  /** The session whose page the main window shows, or null. */
  shownSessionId(): string | null;
  announce(row: SessionRow): Promise<void>;
}

export class NotesReadyPoller {
  private interval = FAST_MS;
  private timer: unknown = null;
  private running = false;
  private again = false;
  private stopped = true;
  /** Whose first poll set the line, and when: notes updated before it are old news. */
  private baseline: { userId: string; at: number } | null = null;

  constructor(private readonly deps: PollerDeps) {}

  /** Polls at once, then on its own schedule; returns the stop function. */
  start(): () => void {
    this.stopped = false;
    void this.poll();
    return () => this.stop();
  }

  stop(): void {
    this.stopped = true;
    this.clearTimer();
  }

  /** Sessions moved somewhere: look again now, and keep looking closely. */
  sessionsChanged(): void {
    if (this.stopped) return;
    this.interval = FAST_MS;
    this.clearTimer();
    if (this.running) this.again = true;
    else void this.poll();
  }

  /** The delay of the next scheduled poll (null when none is scheduled). */
  get nextDelayMs(): number | null {
    return this.timer === null ? null : this.interval;
  }

  private clearTimer(): void {
    if (this.timer !== null) this.deps.timers.clear(this.timer);
    this.timer = null;
  }

  private schedule(): void {
    this.clearTimer();
    if (this.stopped) return;
    this.timer = this.deps.timers.set(() => {
      this.timer = null;
      void this.poll();
    }, this.interval);
  }

  private async poll(): Promise<void> {
    if (this.stopped) return;
    this.running = true;
    try {
      await this.pollOnce();
    } catch (e) {
      // The next round tries again.
      console.warn('note-ready poll failed', e);
    } finally {
      this.running = false;
    }
    if (this.stopped) return;
    if (this.again) {
      this.again = false;
      this.interval = FAST_MS;
      void this.poll();
      return;
    }
    this.schedule();
  }

  private async pollOnce(): Promise<void> {
    if (!this.deps.enabled()) return;
    const userId = await this.deps.userId();
    if (!userId) return;
    const now = this.deps.now();
    const rows = await this.deps.query(now - LOOKBACK_MS);
    if (!rows || this.stopped) return;
    this.interval = rows.some((r) => inProgress(r, now)) ? FAST_MS : Math.min(this.interval * 2, SLOW_MAX_MS);

    // The assistant's news waits for the user's first note.
    if (rows.some((r) => r.note_status === 'ready')) recordFirstNote(pageStorage);
    const ready = rows.filter((r) => r.note_status === 'ready' && !wasNotified(r.id));
    if (!this.baseline || this.baseline.userId !== userId) {
      this.baseline = { userId, at: now };
      if (ready.length > 0) markNotified(ready.map((r) => r.id));
      return;
    }
    const line = this.baseline.at;
    const stale = ready.filter((r) => !(updatedMs(r) >= line));
    const fresh = ready.filter((r) => updatedMs(r) >= line);
    if (stale.length > 0) markNotified(stale.map((r) => r.id));
    if (fresh.length > BATCH_MAX) {
      markNotified(fresh.map((r) => r.id));
      track('note_ready_batch_suppressed', { count: fresh.length });
      return;
    }
    for (const r of fresh) {
      if (this.stopped) return;
      // The page on screen shows the note itself; telling about it later would be old news.
      if (this.deps.shownSessionId() === r.id) markNotified([r.id]);
      else await this.deps.announce(r);
    }
  }
}
