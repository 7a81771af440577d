// The wait tour: while a recording is processed the assistant introduces one feature (the client
// recap, the schedule, the gift), and afterwards the schedule or Insights once they fit.

export type WaitFeature = 'recap' | 'schedule' | 'gift' | 'insights';
const FEATURES: WaitFeature[] = ['recap', 'schedule', 'gift', 'insights'];
export const INTRO_DELAY_MS = 900;
export const OUTSIDE_EVERY_MS = 60_000;
export const COUNTS_EVERY_MS = 30 * 60_000;
export const INSIGHTS_AT = 5;
const LATEST_START = 23 * 60 + 30;

export const waitTourKey = (userId: string) => `vantor:vaxo-wait-tour:${userId}`;

/** Introductions whose follow-up waits for the note, kept across remounts and reloads of the dock. */
export { waitFollowKey } from '@/lib/waitFollow';
export const FOLLOW_KEEP_MS = 86_400_000;
export const FOLLOW_MAX = 5;

export interface StoredFollow {
  session: { sessionId: string; clientId: string; clientName: string; startedAt: number };
  feature: WaitFeature | null;
  nth: number;
  insightsOn: boolean;
  /** When it was stored; a day later it is forgotten. */
  at: number;
}

const isText = (v: unknown): v is string => typeof v === 'string';
const isTime = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

function readFollow(v: unknown): StoredFollow | null {
  if (!v || typeof v !== 'object') return null;
  const o = v as Record<string, unknown>;
  const s = o.session as Record<string, unknown> | null | undefined;
  if (!s || typeof s !== 'object' || !isText(s.sessionId) || !s.sessionId || !isText(s.clientId) || !isText(s.clientName) || !isTime(s.startedAt)) return null;
  const feature = o.feature === null ? null : FEATURES.find((f) => f === o.feature);
  if (feature === undefined || !isTime(o.nth) || typeof o.insightsOn !== 'boolean' || !isTime(o.at)) return null;
  return { session: { sessionId: s.sessionId, clientId: s.clientId, clientName: s.clientName, startedAt: s.startedAt }, feature, nth: o.nth, insightsOn: o.insightsOn, at: o.at };
}

/** The follow-ups still waiting at `now`: readable, younger than a day, one per session, newest last. */
export function parseFollows(raw: string | null, now: number): StoredFollow[] {
  let doc: unknown;
  try {
    doc = raw ? JSON.parse(raw) : [];
  } catch {
    return [];
  }
  if (!Array.isArray(doc)) return [];
  const out = new Map<string, StoredFollow>();
  for (const v of doc) {
    const f = readFollow(v);
    if (f && f.at <= now && now - f.at < FOLLOW_KEEP_MS) out.set(f.session.sessionId, f);
  }
  return [...out.values()].sort((a, b) => a.at - b.at).slice(-FOLLOW_MAX);
}

/** The list with `f` in place of any earlier entry of its session, the oldest dropped past the limit. */
export function withFollow(list: readonly StoredFollow[], f: StoredFollow): StoredFollow[] {
  return [...list.filter((x) => x.session.sessionId !== f.session.sessionId), f].slice(-FOLLOW_MAX);
}

/** The features already introduced; anything unreadable counts as none. */
export function parseWaitTour(raw: string | null): WaitFeature[] {
  try {
    const doc: unknown = raw ? JSON.parse(raw) : [];
    return Array.isArray(doc) ? FEATURES.filter((f) => doc.includes(f)) : [];
  } catch {
    return [];
  }
}

export interface TourFacts {
  introduced: readonly WaitFeature[];
  scheduleOn: boolean;
  /** Schedule settings saved or an appointment made. */
  hasSchedule: boolean;
  siteAvailable: boolean;
}

/** What to introduce while the nth non-example session is processed. */
export function processingFeature(nth: number, f: TourFacts): WaitFeature | null {
  if (nth < 1 || nth > 3) return null;
  const open: [WaitFeature, boolean][] = [
    ['recap', true],
    ['schedule', nth >= 2 && f.scheduleOn && !f.hasSchedule],
    ['gift', nth >= 3 && f.siteAvailable],
  ];
  return open.find(([name, fits]) => fits && !f.introduced.includes(name))?.[0] ?? null;
}

/** The card shown outside processing, from the number of finished sessions. */
export function outsideFeature(finished: number, f: TourFacts & { insightsOn: boolean }): WaitFeature | null {
  if ((finished === 2 || finished === 3) && f.scheduleOn && !f.hasSchedule && !f.introduced.includes('schedule')) return 'schedule';
  if (finished === INSIGHTS_AT && f.insightsOn && !f.introduced.includes('insights')) return 'insights';
  return null;
}

/** A day as "YYYY-MM-DD" plus whole days, through UTC so no zone shifts it. */
function addDays(dateKey: string, days: number): string {
  const [y, m, d] = dateKey.split('-').map(Number);
  return new Date(Date.UTC(y, m - 1, d + days)).toISOString().slice(0, 10);
}

/**
 * The next session one week on: the same weekday, the session's start rounded to 30 minutes (at
 * most 23:30), moved on by weeks until it falls after today.
 */
export function planNext(session: { dateKey: string; startMin: number }, todayKey: string): { dateKey: string; startMin: number } {
  const startMin = Math.min(Math.round(session.startMin / 30) * 30, LATEST_START);
  let dateKey = addDays(session.dateKey, 7);
  while (dateKey <= todayKey) dateKey = addDays(dateKey, 7);
  return { dateKey, startMin };
}
