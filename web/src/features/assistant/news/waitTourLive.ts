// The wait tour against the cloud: which sessions went to processing and whose note is ready, the
// user's counts, the client recap, and the session page's next-session proposal.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { ProcessingSession, Recap, WaitFacts } from './waitTourRunner';

/** The session page's planner takes proposals through this window event. */
export const PLAN_NEXT_EVENT = 'vantor:vaxo-plan-next';
export const WATCH_FAST_MS = 15_000;
export const WATCH_SLOW_MS = 60_000;
const FRESH_MS = 30 * 60_000;
const PROCESSING = ['ready', 'uploading', 'ready_for_transcription', 'transcribing'];

export interface WatchedRow {
  id: string;
  status: string | null;
  note_status: string | null;
  client_id: string | null;
  created_at: string | null;
  updated_at: string | null;
}

/** Still on its way to a note: generating, or a fresh recording not yet at the note stage. */
export function processing(r: WatchedRow, now: number): boolean {
  if (r.note_status === 'generating') return true;
  if (r.note_status !== null && r.note_status !== undefined) return false;
  const t = Date.parse(r.updated_at ?? '');
  return PROCESSING.includes(r.status ?? '') && Number.isFinite(t) && now - t <= FRESH_MS;
}

export interface WatchDeps {
  now: () => number;
  rows: () => Promise<WatchedRow[] | null>;
  clientName: (clientId: string) => Promise<string | null>;
  started: (s: ProcessingSession) => void;
  ready: (sessionId: string) => void;
  /** Processing ended without a note. */
  dropped: (sessionId: string) => void;
}

/** Follows the user's fresh sessions: a new one in processing starts the tour, its note ends it. */
export class ProcessingWatch {
  private readonly watching = new Set<string>();
  /** Taken over from an earlier watch; dropped when a read no longer lists them. */
  private readonly resumed = new Set<string>();

  constructor(private readonly d: WatchDeps) {}

  /** Sessions an earlier watch saw processed, whose note is still awaited. */
  resume(ids: readonly string[]): void {
    for (const id of ids) {
      this.watching.add(id);
      this.resumed.add(id);
    }
  }

  /** One look; true while something is processed (the caller looks again sooner). */
  async look(): Promise<boolean> {
    const rows = await this.d.rows();
    if (!rows) return this.watching.size > 0;
    const now = this.d.now();
    // Unlisted means untouched for the fresh window: that note will not come any more.
    for (const id of this.resumed) {
      if (rows.some((r) => r.id === id)) continue;
      this.resumed.delete(id);
      this.watching.delete(id);
      this.d.dropped(id);
    }
    for (const r of rows) {
      if (this.watching.has(r.id)) {
        this.resumed.delete(r.id);
        if (r.note_status === 'ready') {
          this.watching.delete(r.id);
          this.d.ready(r.id);
        } else if (!processing(r, now) && r.note_status !== null) {
          this.watching.delete(r.id);
          this.d.dropped(r.id);
        }
        continue;
      }
      if (!processing(r, now) || !r.client_id) continue;
      this.watching.add(r.id);
      const created = Date.parse(r.created_at ?? '');
      const name = (await this.d.clientName(r.client_id).catch(() => null)) ?? '';
      this.d.started({ sessionId: r.id, clientId: r.client_id, clientName: name, startedAt: Number.isFinite(created) ? created : now });
    }
    return this.watching.size > 0;
  }
}

export async function freshRows(sb: SupabaseClient, now: number): Promise<WatchedRow[] | null> {
  const { data, error } = await sb
    .from('sessions')
    .select('id, status, note_status, client_id, created_at, updated_at')
    .eq('is_demo', false)
    .gte('updated_at', new Date(now - FRESH_MS).toISOString())
    .limit(50);
  return error || !Array.isArray(data) ? null : (data as WatchedRow[]);
}

/** A client's name from the list the dock already holds, else from `read`. */
export async function nameOf(known: readonly { id: string; name: string }[], clientId: string, read: () => Promise<string | null>): Promise<string | null> {
  return known.find((c) => c.id === clientId)?.name ?? read();
}

export async function clientName(sb: SupabaseClient, clientId: string): Promise<string | null> {
  const { data, error } = await sb.from('clients').select('display_name').eq('id', clientId).maybeSingle();
  return error || !data ? null : String((data as { display_name?: unknown }).display_name ?? '');
}

/** The counts and switches the tour decides by; null when a read failed. */
export async function waitFacts(sb: SupabaseClient, userId: string, upTo: number | null, flags: { scheduleOn: boolean; insightsOn: boolean }): Promise<WaitFacts | null> {
  const counted = () => sb.from('sessions').select('id', { count: 'exact', head: true }).eq('is_demo', false);
  // The cloud keeps microseconds: everything within the millisecond `upTo` names counts as up to it.
  const upToSessions = upTo === null ? counted() : counted().lt('created_at', new Date(upTo + 1).toISOString());
  const [sessions, finished, settings, appointments, profile] = await Promise.all([
    upToSessions,
    counted().eq('note_status', 'ready'),
    sb.from('schedule_settings').select('therapist_id').eq('therapist_id', userId).maybeSingle(),
    sb.from('appointments').select('id').eq('therapist_id', userId).limit(1),
    sb.from('therapist_profiles').select('site_section_enabled').eq('id', userId).maybeSingle(),
  ]);
  if (sessions.error || sessions.count === null || finished.error || finished.count === null || settings.error || appointments.error) return null;
  return {
    sessions: sessions.count,
    finished: finished.count,
    scheduleOn: flags.scheduleOn,
    hasSchedule: settings.data !== null || (Array.isArray(appointments.data) && appointments.data.length > 0),
    siteAvailable: !profile.error && (profile.data as { site_section_enabled?: unknown } | null)?.site_section_enabled === true,
    insightsOn: flags.insightsOn,
  };
}

interface RecapSection {
  title?: string | null;
  body?: readonly string[] | null;
  bullets?: readonly string[] | null;
}

/** The card's lines: section titles with their first bullet or line. */
export function recapLines(sections: readonly RecapSection[]): string[] {
  return sections
    .map((s) => {
      const first = [...(s.bullets ?? []), ...(s.body ?? [])].find((x) => x.trim());
      const title = s.title?.trim() ?? '';
      const line = title && first ? `${title}: ${first}` : title || first || '';
      // The card is plain text: the service's bold marks are dropped.
      return line.replace(/\*\*(.+?)\*\*/g, '$1');
    })
    .filter(Boolean);
}

/** The client recap of a session, as the share dialog would show it; null when unavailable. */
export async function loadClientRecap(sb: SupabaseClient, sessionId: string): Promise<Recap | null> {
  const r = await sb.functions.invoke<{ intro?: string[]; sections?: RecapSection[] }>('generate_client_recap', { body: { session_id: sessionId } });
  const sections = r.data?.sections;
  if (r.error || !Array.isArray(sections) || sections.length === 0) return null;
  // The sanitiser loads only when a recap is shown.
  const t = await import('@/lib/shareText');
  const html = t.sanitizeShareHtml(t.renderGeneratedHtml({ intro: r.data?.intro ?? [], sections }));
  return { html, text: t.shareHtmlToText(html), lines: recapLines(sections) };
}

/** Copies the recap as rich text and plain text. */
export async function copyRecap(recap: Recap): Promise<boolean> {
  const { copyRich } = await import('@/lib/shareText');
  await copyRich(recap.html, recap.text);
  return true;
}
