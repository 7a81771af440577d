// Who the session probably was: clients scored by their weekly slot, their rhythm, or being new.

export interface ClientHistory {
  clientId: string;
  archived: boolean;
  createdAtMs: number;
  /** Start times of timed sessions (Unix ms). */
  timedStarts: number[];
  /** Days ("YYYY-MM-DD") of sessions without a known start time. */
  untimedDays: string[];
}

export type Reason =
  | { kind: 'slot'; weekday: number; timeMs: number; streak: number; interval: 7 | 14 }
  | { kind: 'rhythm'; daysAgo: number }
  | { kind: 'new' };

export interface Suggestion {
  clientId: string;
  score: number;
  reason: Reason;
}

const DAY_MS = 86_400_000;
const SLOT_WINDOW_MIN = 30;
const NEW_CLIENT_DAYS = 30;

/** A local calendar day as a whole number, so that differences count days across clock changes. */
export function dayNumber(ms: number): number {
  const d = new Date(ms);
  return Math.round(Date.UTC(d.getFullYear(), d.getMonth(), d.getDate()) / DAY_MS);
}
function dayNumberOfKey(key: string): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(key);
  return m ? Math.round(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])) / DAY_MS) : null;
}
const minuteOfDay = (ms: number) => {
  const d = new Date(ms);
  return d.getHours() * 60 + d.getMinutes();
};

interface Past {
  day: number;
  timedAt: number | null;
  sortKey: number;
}

function pastSessions(h: ClientHistory, now: number): Past[] {
  const today = dayNumber(now);
  const out: Past[] = [];
  for (const t of h.timedStarts) if (t <= now) out.push({ day: dayNumber(t), timedAt: t, sortKey: t });
  for (const k of h.untimedDays) {
    const day = dayNumberOfKey(k);
    if (day !== null && day <= today) out.push({ day, timedAt: null, sortKey: day * DAY_MS });
  }
  return out.sort((a, b) => b.sortKey - a.sortKey);
}

function newestPerDay(past: Past[]): Past[] {
  const seen = new Set<number>();
  const out: Past[] = [];
  for (const p of past) {
    if (seen.has(p.day)) continue;
    seen.add(p.day);
    out.push(p);
  }
  return out;
}

function slotReason(days: Past[], now: number): Reason | null {
  const today = dayNumber(now);
  const weekday = new Date(now).getDay();
  const nowMin = minuteOfDay(now);
  const matches = (p: Past) =>
    p.timedAt !== null && new Date(p.timedAt).getDay() === weekday && Math.abs(minuteOfDay(p.timedAt) - nowMin) <= SLOT_WINDOW_MIN;
  if (days.slice(0, 3).filter(matches).length < 2) return null;
  const hits = days.filter(matches);
  const gaps = hits.slice(1).map((p, i) => hits[i].day - p.day);
  const interval: 7 | 14 = hits.length >= 3 && gaps[0] === 14 && gaps[1] === 14 ? 14 : 7;
  if (interval === 14 && (today - hits[0].day) % 14 !== 0) return null;
  let streak = 1;
  for (const g of gaps) {
    if (g !== interval) break;
    streak++;
  }
  return { kind: 'slot', weekday, timeMs: hits[0].timedAt!, streak, interval };
}

function rhythmReason(days: Past[], now: number): Reason | null {
  const distinct = days.map((p) => p.day).sort((a, b) => a - b);
  if (distinct.length < 2) return null;
  const gaps = distinct.slice(1).map((d, i) => d - distinct[i]).sort((a, b) => a - b);
  const mid = gaps.length >> 1;
  const median = gaps.length % 2 ? gaps[mid] : (gaps[mid - 1] + gaps[mid]) / 2;
  const since = dayNumber(now) - distinct[distinct.length - 1];
  return Math.abs(since - median) <= 2 ? { kind: 'rhythm', daysAgo: since } : null;
}

/** Up to three suggestions for "now", from clients of the list only. */
export function rankSuggestions(histories: ClientHistory[], listIds: ReadonlySet<string>, now: number): Suggestion[] {
  const today = dayNumber(now);
  const scored: Array<Suggestion & { newest: number }> = [];
  for (const h of histories) {
    if (h.archived) continue;
    const past = pastSessions(h, now);
    if (past.some((p) => p.day === today)) continue;
    const days = newestPerDay(past);
    const slot = slotReason(days, now);
    const rhythm = rhythmReason(days, now);
    const isNew = past.length === 0 && now - h.createdAtMs <= NEW_CLIENT_DAYS * DAY_MS ? ({ kind: 'new' } as const) : null;
    const score = (slot ? 3 : 0) + (rhythm ? 2 : 0) + (isNew ? 1 : 0);
    const reason = slot ?? rhythm ?? isNew;
    if (!reason) continue;
    scored.push({ clientId: h.clientId, score, reason, newest: past[0]?.sortKey ?? 0 });
  }
  scored.sort((a, b) => b.score - a.score || b.newest - a.newest);
  return scored
    .filter((s) => listIds.has(s.clientId))
    .slice(0, 3)
    .map(({ clientId, score, reason }) => ({ clientId, score, reason }));
}
