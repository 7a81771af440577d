// Rows of the statistics table as the service returns them, checked member by member: the
// statistics are written by another program and any member may be missing or malformed.
import { dayOf } from './days';
import { type DialogueCode, type DialogueExample, type Moment, type Move, type SessionStat, type SessionStats, type Theme, DIALOGUE_CODES, MOVES, THEMES } from './types';

type Obj = Record<string, unknown>;

function isObj(v: unknown): v is Obj {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

function str(v: unknown): string | null {
  return typeof v === 'string' ? v : null;
}

function isTheme(v: unknown): v is Theme {
  return (THEMES as readonly unknown[]).includes(v);
}

function isMove(v: unknown): v is Move {
  return (MOVES as readonly unknown[]).includes(v);
}

function example(v: unknown): DialogueExample | null {
  if (!isObj(v)) return null;
  const time = str(v.time);
  const text = str(v.text);
  if (time == null || text == null) return null;
  const context = str(v.context);
  return context != null ? { time, text, context } : { time, text };
}

function moment(v: unknown): Moment | null {
  if (!isObj(v) || !isTheme(v.theme) || !isMove(v.move) || str(v.time) == null) return null;
  const m: Moment = { theme: v.theme, move: v.move, time: v.time as string };
  const client = str(v.client);
  const you = str(v.you);
  if (client != null) m.client = client;
  if (you != null) m.you = you;
  return m;
}

export function readStats(raw: unknown): SessionStats | null {
  if (!isObj(raw)) return null;
  const out: SessionStats = {};
  if (typeof raw.v === 'number') out.v = raw.v;
  if (typeof raw.sh === 'number' && Number.isFinite(raw.sh)) out.sh = raw.sh;
  if (isObj(raw.dc)) {
    const dc: Partial<Record<DialogueCode, number>> = {};
    for (const code of DIALOGUE_CODES) {
      const n = raw.dc[code];
      if (typeof n === 'number' && Number.isFinite(n) && n >= 0) dc[code] = n;
    }
    out.dc = dc;
  }
  if (isObj(raw.dx)) {
    const dx: Partial<Record<DialogueCode, DialogueExample[]>> = {};
    for (const code of DIALOGUE_CODES) {
      const v = raw.dx[code];
      const list = (Array.isArray(v) ? v : v == null ? [] : [v]).map(example).filter((e): e is DialogueExample => e != null);
      if (list.length) dx[code] = list;
    }
    out.dx = dx;
  }
  if (Array.isArray(raw.mv)) {
    out.mv = raw.mv.filter((p): p is [Theme, Move] => Array.isArray(p) && isTheme(p[0]) && isMove(p[1])).map((p) => [p[0], p[1]]);
  }
  if (Array.isArray(raw.mc)) out.mc = raw.mc.map(moment).filter((m): m is Moment => m != null);
  for (const k of ['ph', 'rs', 'cn'] as const) if (raw[k] !== undefined) out[k] = raw[k];
  return out;
}

/** One statistics row joined with its session; null when the row names no session or no valid date. */
export function sessionStatFromRow(raw: unknown): SessionStat | null {
  if (!isObj(raw)) return null;
  const session = Array.isArray(raw.sessions) ? raw.sessions[0] : raw.sessions;
  const id = str(raw.session_id);
  if (id == null || !isObj(session)) return null;
  const date = str(session.session_date)?.slice(0, 10) ?? '';
  if (Number.isNaN(dayOf(date))) return null;
  const duration = raw.duration_seconds;
  return {
    id,
    clientId: str(session.client_id),
    date,
    createdAt: str(session.created_at) ?? '',
    status: str(raw.status) ?? '',
    skipReason: str(raw.skip_reason),
    durationSeconds: typeof duration === 'number' && Number.isFinite(duration) && duration > 0 ? duration : 0,
    stats: readStats(raw.stats),
  };
}

/** The rows that could be read, and how many could not. */
export function sessionStatsFromRows(rows: readonly unknown[]): { sessions: SessionStat[]; unreadable: number } {
  const sessions: SessionStat[] = [];
  for (const r of rows) {
    const s = sessionStatFromRow(r);
    if (s) sessions.push(s);
  }
  return { sessions, unreadable: rows.length - sessions.length };
}
