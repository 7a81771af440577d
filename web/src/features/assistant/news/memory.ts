// What the news remembers between launches ("vantor:vaxo-news"): shows, snoozes, tried items.
export const NEWS_MEMORY_KEY = 'vantor:vaxo-news';
export const FIRST_NOTE_KEY = 'vantor:vaxo-first-note';
export const CALL_CAUGHT_KEY = 'vantor:vaxo-call-caught';

const DAY = 86_400_000;
/** Snoozes in a row that switch news off. */
export const OFF_AFTER_STREAK = 3;

export interface NewsMemory {
  shows: Record<string, number>;
  later: Record<string, { count: number; until: number }>;
  laterStreak: number;
  off: boolean;
  tried: string[];
  updateShownFor: string | null;
  firstSeen: Record<string, number>;
}

export const emptyNewsMemory = (): NewsMemory => ({ shows: {}, later: {}, laterStreak: 0, off: false, tried: [], updateShownFor: null, firstSeen: {} });

const isObj = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const count = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v) && v >= 0;

function numbers(v: unknown): Record<string, number> {
  const out: Record<string, number> = {};
  if (isObj(v)) for (const [k, n] of Object.entries(v)) if (count(n)) out[k] = n;
  return out;
}

/** The stored memory; anything unreadable counts as nothing remembered, field by field. */
export function parseNewsMemory(raw: string | null): NewsMemory {
  const m = emptyNewsMemory();
  if (!raw) return m;
  let doc: unknown;
  try {
    doc = JSON.parse(raw);
  } catch {
    return m;
  }
  if (!isObj(doc)) return m;
  m.shows = numbers(doc.shows);
  m.firstSeen = numbers(doc.firstSeen);
  if (isObj(doc.later)) {
    for (const [k, v] of Object.entries(doc.later)) if (isObj(v) && count(v.count) && count(v.until)) m.later[k] = { count: v.count, until: v.until };
  }
  if (count(doc.laterStreak)) m.laterStreak = Math.floor(doc.laterStreak);
  m.off = doc.off === true;
  if (Array.isArray(doc.tried)) m.tried = doc.tried.filter((t): t is string => typeof t === 'string');
  if (typeof doc.updateShownFor === 'string') m.updateShownFor = doc.updateShownFor;
  return m;
}

export function readNewsMemory(storage: Pick<Storage, 'getItem'>): NewsMemory {
  try {
    return parseNewsMemory(storage.getItem(NEWS_MEMORY_KEY));
  } catch {
    return emptyNewsMemory();
  }
}

export function writeNewsMemory(storage: Pick<Storage, 'setItem'>, m: NewsMemory): void {
  storage.setItem(NEWS_MEMORY_KEY, JSON.stringify(m));
}

/** "Later", or leaving after being seen long enough: one more show, a longer snooze, maybe news off. */
export function snooze(m: NewsMemory, ids: string[], now: number): { memory: NewsMemory; turnedOff: boolean } {
  const shows = { ...m.shows };
  const later = { ...m.later };
  for (const id of ids) {
    shows[id] = (shows[id] ?? 0) + 1;
    const n = (later[id]?.count ?? 0) + 1;
    later[id] = { count: n, until: now + (n === 1 ? DAY : 30 * DAY) };
  }
  const laterStreak = m.laterStreak + 1;
  const turnedOff = !m.off && laterStreak >= OFF_AFTER_STREAK;
  return { memory: { ...m, shows, later, laterStreak, off: m.off || turnedOff }, turnedOff };
}

/** "Try it": the streak starts over and the item is never offered again. */
export function markTried(m: NewsMemory, id: string): NewsMemory {
  return { ...m, laterStreak: 0, tried: m.tried.includes(id) ? m.tried : [...m.tried, id] };
}

export function noteFirstSeen(m: NewsMemory, ids: string[], now: number): NewsMemory {
  const fresh = ids.filter((id) => m.firstSeen[id] === undefined);
  if (!fresh.length) return m;
  const firstSeen = { ...m.firstSeen };
  for (const id of fresh) firstSeen[id] = now;
  return { ...m, firstSeen };
}
