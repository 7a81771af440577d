// The bookkeeping behind the recap offers after a ready note: sessions offered and copied, each
// client's declines, the streak of declines in a row, and whether offers are switched off. The
// sessions whose discussion offer was answered are a separate list.
export const RECAP_LOG_KEY = 'vantor:vaxo-recap-prompt';
export const REFLECT_OFFER_KEY = 'vantor:vaxo-reflect-offer';
const KEEP = 300;

export interface RecapLog {
  asked: string[];
  copied: string[];
  clients: Record<string, { declines: number; copiedAt: number | null }>;
  streak: number;
  off: boolean;
  notifiedDay: string | null;
}

export interface RecapFacts {
  sessionId: string;
  clientId: string | null;
  isDemo: boolean;
  hintsOff: boolean;
  hidden: boolean;
  recording: boolean;
  cached: boolean;
}

export type RecapReason = 'no_client' | 'already_asked' | 'already_copied' | 'demo' | 'recap_off' | 'client_muted' | 'hints_off' | 'vaxo_hidden' | 'recording' | 'not_cached';
export type Muted = 'none' | 'client' | 'all';

export const emptyRecapLog = (): RecapLog => ({ asked: [], copied: [], clients: {}, streak: 0, off: false, notifiedDay: null });

const ids = (v: unknown): string[] => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string').slice(-KEEP) : []);
const count = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? Math.floor(v) : 0);

/** The stored log; anything unreadable counts as empty. */
export function readRecapLog(raw: string | null): RecapLog {
  let v: Record<string, unknown>;
  try {
    const parsed: unknown = raw ? JSON.parse(raw) : null;
    if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return emptyRecapLog();
    v = parsed as Record<string, unknown>;
  } catch {
    return emptyRecapLog();
  }
  const clients: RecapLog['clients'] = {};
  if (v.clients && typeof v.clients === 'object') {
    for (const [id, c] of Object.entries(v.clients as Record<string, unknown>)) {
      const o = (c ?? {}) as Record<string, unknown>;
      clients[id] = { declines: count(o.declines), copiedAt: typeof o.copiedAt === 'number' ? o.copiedAt : null };
    }
  }
  return { asked: ids(v.asked), copied: ids(v.copied), clients, streak: count(v.streak), off: v.off === true, notifiedDay: typeof v.notifiedDay === 'string' ? v.notifiedDay : null };
}

/** Why the recap is not offered for this session, in the order the reasons are checked; null to offer it. */
export function recapDecision(f: RecapFacts, log: RecapLog): RecapReason | null {
  if (!f.clientId) return 'no_client';
  if (log.asked.includes(f.sessionId)) return 'already_asked';
  if (log.copied.includes(f.sessionId)) return 'already_copied';
  if (f.isDemo) return 'demo';
  if (log.off) return 'recap_off';
  if ((log.clients[f.clientId]?.declines ?? 0) >= 2) return 'client_muted';
  if (f.hintsOff) return 'hints_off';
  if (f.hidden) return 'vaxo_hidden';
  if (f.recording) return 'recording';
  if (!f.cached) return 'not_cached';
  return null;
}

/** Adds an id to a list kept to its last 300 entries. */
export function remember(list: readonly string[], id: string): string[] {
  return [...list.filter((x) => x !== id), id].slice(-KEEP);
}

export function markAsked(log: RecapLog, sessionId: string): RecapLog {
  return { ...log, asked: remember(log.asked, sessionId) };
}

export function markCopied(log: RecapLog, sessionId: string, clientId: string | null, now: number): RecapLog {
  const clients = clientId ? { ...log.clients, [clientId]: { declines: 0, copiedAt: now } } : log.clients;
  return { ...log, copied: remember(log.copied, sessionId), clients, streak: 0 };
}

/** A declined offer: three in a row switch offers off, two for one client mute that client. */
export function declineRecap(log: RecapLog, clientId: string | null): { log: RecapLog; muted: Muted } {
  const streak = log.streak + 1;
  const prev = clientId ? log.clients[clientId] : undefined;
  const declines = (prev?.declines ?? 0) + 1;
  const clients = clientId ? { ...log.clients, [clientId]: { declines, copiedAt: prev?.copiedAt ?? null } } : log.clients;
  const off = log.off || streak >= 3;
  const muted: Muted = streak >= 3 ? 'all' : clientId && declines >= 2 ? 'client' : 'none';
  return { log: { ...log, clients, streak, off }, muted };
}

export function acceptRecap(log: RecapLog): RecapLog {
  return { ...log, streak: 0 };
}

/** Switching offers on forgives every client's declines and the streak. */
export function setRecapOffers(log: RecapLog, on: boolean): RecapLog {
  if (!on) return { ...log, off: true };
  const clients = Object.fromEntries(Object.entries(log.clients).map(([id, c]) => [id, { ...c, declines: 0 }]));
  return { ...log, clients, streak: 0, off: false };
}

/** The day of the last recap offer sent as a system notification is kept with the log. */
export function markNotifiedDay(log: RecapLog, sessionId: string, day: string): RecapLog {
  return { ...markAsked(log, sessionId), notifiedDay: day };
}

/** A click on the recap notification takes the offer: the streak of declines ends. */
export function recapNotificationAccepted(storage: { get: (k: string) => string | null; set: (k: string, v: string) => void }): void {
  storage.set(RECAP_LOG_KEY, JSON.stringify(acceptRecap(readRecapLog(storage.get(RECAP_LOG_KEY)))));
}
