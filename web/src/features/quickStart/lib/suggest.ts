// The main window's suggestions for "whose session is this": the schedule first, then the ranking.
import type { SupabaseClient } from '@supabase/supabase-js';
import { formatPlural, type Strings } from '@/i18n';
import { rankSuggestions, type ClientHistory, type Reason } from './ranking';
import type { ChoiceItem, ListedClient } from './protocol';

export const HISTORY_DAYS = 180;
const DAY_MS = 86_400_000;

const pad = (n: number) => String(n).padStart(2, '0');
const localKey = (ms: number) => {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
};

interface SessionRow {
  client_id: string | null;
  session_date: string | null;
  created_at: string | null;
  capture_source: string | null;
  transcripts?: Array<{ duration_seconds: number | null }> | { duration_seconds: number | null } | null;
}

const durationOf = (r: SessionRow): number => {
  const t = Array.isArray(r.transcripts) ? r.transcripts[0] : r.transcripts;
  return typeof t?.duration_seconds === 'number' && Number.isFinite(t.duration_seconds) ? t.duration_seconds : 0;
};

/** Timed starts and untimed days of each non-demo client; either query failing fails the load. */
export function historiesFrom(
  clients: Array<{ id: string; created_at: string | null; archived_at: string | null }>,
  sessions: SessionRow[],
): ClientHistory[] {
  const byId = new Map<string, ClientHistory>();
  for (const c of clients) {
    byId.set(c.id, { clientId: c.id, archived: !!c.archived_at, createdAtMs: c.created_at ? Date.parse(c.created_at) : 0, timedStarts: [], untimedDays: [] });
  }
  for (const s of sessions) {
    const h = s.client_id ? byId.get(s.client_id) : undefined;
    if (!h || !s.session_date) continue;
    const created = s.created_at ? Date.parse(s.created_at) : NaN;
    const dur = durationOf(s);
    if (s.capture_source === 'recording' && dur > 0 && Number.isFinite(created)) {
      const start = created - dur * 1000;
      if (localKey(start) === s.session_date) {
        h.timedStarts.push(start);
        continue;
      }
    }
    h.untimedDays.push(s.session_date);
  }
  return [...byId.values()];
}

export async function loadHistories(sb: SupabaseClient, now: number): Promise<ClientHistory[]> {
  const since = localKey(now - HISTORY_DAYS * DAY_MS);
  const [c, s] = await Promise.all([
    sb.from('clients').select('id, created_at, archived_at').eq('is_demo', false),
    sb
      .from('sessions')
      .select('client_id, session_date, created_at, capture_source, transcripts(duration_seconds)')
      .eq('is_demo', false)
      .gte('session_date', since)
      .order('created_at', { ascending: false }),
  ]);
  if (c.error || s.error) throw new Error('history_load_failed');
  return historiesFrom((c.data ?? []) as never, (s.data ?? []) as SessionRow[]);
}

export function timeText(ms: number, locale: string): string {
  return new Intl.DateTimeFormat(locale, { hour: '2-digit', minute: '2-digit' }).format(new Date(ms));
}

export function reasonMeta(r: Reason, s: Strings, locale: string): string {
  const q = s.quickStart;
  if (r.kind === 'slot') {
    const days = (r.interval === 14 ? q.slotEveryOther : q.slotWeekdays).split('|')[r.weekday] ?? '';
    const text = q.reasonSlot(days, timeText(r.timeMs, locale));
    return r.interval === 7 && r.streak >= 2 ? `${text}, ${formatPlural(locale, r.streak, q.reasonStreak)}` : text;
  }
  if (r.kind === 'rhythm') return formatPlural(locale, r.daysAgo, q.reasonRhythm);
  return q.reasonNew;
}

export function scheduledManyText(count: number, time: string, s: Strings, locale: string): string {
  const q = s.quickStart;
  const clients = count === 2 ? q.scheduledTwo : count === 3 ? q.scheduledThree : formatPlural(locale, count, q.scheduledClients);
  return q.scheduledMany(clients, time);
}

export interface NowAppointment {
  clientId: string;
  startMs: number;
}

/** Suggestions for now: clients booked now, else the best three of the ranking. */
export function buildChoice(args: {
  clients: ListedClient[];
  histories: ClientHistory[] | null;
  bookedNow: NowAppointment[];
  bookedToday: ReadonlySet<string>;
  now: number;
  strings: Strings;
  locale: string;
}): { suggestions: ChoiceItem[]; scheduledNow: ChoiceItem[] } {
  const byId = new Map(args.clients.map((c) => [c.id, c]));
  const booked: ChoiceItem[] = [];
  for (const a of args.bookedNow) {
    const c = byId.get(a.clientId);
    if (!c || booked.some((b) => b.id === c.id)) continue;
    booked.push({ id: c.id, label: c.label, avatar: c.avatar, meta: timeText(a.startMs, args.locale) });
  }
  if (booked.length > 0) return { suggestions: booked, scheduledNow: booked.length > 1 ? booked : [] };
  if (!args.histories) return { suggestions: [], scheduledNow: [] };
  const eligible = args.histories.filter((h) => !args.bookedToday.has(h.clientId));
  const ranked = rankSuggestions(eligible, new Set(byId.keys()), args.now);
  return {
    suggestions: ranked.map((r) => {
      const c = byId.get(r.clientId)!;
      return { id: c.id, label: c.label, avatar: c.avatar, meta: reasonMeta(r.reason, args.strings, args.locale) };
    }),
    scheduledNow: [],
  };
}

