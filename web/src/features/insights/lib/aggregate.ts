// What the insights view shows for each period, computed from the per-session statistics.
import { dayOf, keyOf, mondayOf, monthOf } from './days';
import { percent, roundHalfEven } from './round';
import {
  type DialogueCode,
  type Move,
  type PeriodId,
  type Rejected,
  type SessionStat,
  type ShownCode,
  type Theme,
  DIALOGUE_CODES,
  MOVES,
  PERIOD_DAYS,
  PERIODS,
  SHOWN_CODES,
  THEMES,
} from './types';

/** The previous period counts only with this many sessions. */
export const PREVIOUS_MIN_SESSIONS = 15;
const EXAMPLES_PER_CODE = 3;
const EXAMPLES_PER_CELL = 3;
const CHIPS_MAX = 5;
const SPEECH_CLIENT_MIN = 3;
const DIALOGUE_CLIENT_MIN = 2;
const TRANSITIONS_CLIENT_MIN_PAIRS = 15;
export const START_USABLE = 5;
const SPEECH_NEED = 6;
const DIALOGUE_NEED = 5;
const TRANSITIONS_NEED = 8;

export type Counts = {
  sessions: number;
  usable: number;
  usableClients: number;
  labelled: number;
  speech: number;
  pendingLabels: number;
};

export type WorkFigures = {
  sessions: number;
  hours: number;
  sessionsPerWeek: number;
  hoursPerWeek: number;
  avgMinutes: number;
  clients: number;
};
export type Bucket = WorkFigures & { from: string; to: string; partial: boolean };
export type WorkSummary = WorkFigures & { weeks: Bucket[]; months: Bucket[] };

export type Band = { low: number; high: number };
export type ClientSpeech = { clientId: string; mean: number; sessions: Array<{ id: string; date: string; share: number }> };
export type Speech = { average: number | null; band: Band | null; clients: ClientSpeech[]; more: ClientSpeech[]; less: ClientSpeech[] };

export type Example = { sessionId: string; clientId: string | null; date: string; key: string; time: string; text: string; context?: string };
export type CodeRow = { code: ShownCode; count: number; share: number; perSession: number; delta: number | null; examples: Example[] };
export type Dialogue = { sessions: number; turns: number; rows: CodeRow[] };
export type ClientDialogue = Dialogue & { clientId: string };

export type MoveShares = { pairs: number; moves: Record<Move, { count: number; share: number }> };
export type MomentExample = { sessionId: string; clientId: string | null; date: string; key: string; theme: Theme; move: Move; time: string; client?: string; you?: string };
export type Transitions = { all: MoveShares; themes: Record<Theme, MoveShares>; examples: MomentExample[] };
export type ClientTransitions = Transitions & { clientId: string };

export type BlockState = { state: 'ready' } | { state: 'locked'; need: number; now: number } | { state: 'pending'; done: number; total: number };
export type Readiness = { speech: BlockState; dialogue: BlockState; transitions: BlockState };

export type PeriodInsights = {
  period: PeriodId;
  /** The period's first and last day, "YYYY-MM-DD". */
  from: string;
  to: string;
  counts: Counts;
  work: WorkSummary;
  /** Present only when the previous period holds enough sessions to compare with. */
  previous: WorkSummary | null;
  speech: Speech;
  dialogue: Dialogue;
  dialogueByClient: ClientDialogue[];
  transitions: Transitions;
  transitionsByClient: ClientTransitions[];
  readiness: Readiness;
};

export type Insights = Record<PeriodId, PeriodInsights>;

/** A row with its day number and month worked out once. */
type Row = SessionStat & { day: number; month: number; usable: boolean; labelled: boolean; share: number | null };

function prepare(rows: readonly SessionStat[]): Row[] {
  // Dates repeat across sessions; each is parsed once.
  const days = new Map<string, { day: number; month: number }>();
  const out: Row[] = [];
  for (const r of rows) {
    if (r.skipReason === 'supervision') continue;
    let d = days.get(r.date);
    if (!d) {
      const day = dayOf(r.date);
      d = { day, month: Number.isNaN(day) ? day : monthOf(day).first };
      days.set(r.date, d);
    }
    if (Number.isNaN(d.day)) continue;
    const usable = (r.status === 'ready' || r.status === 'pending_llm') && r.stats != null;
    const sh = r.stats?.sh;
    // Built field by field: a literal of one shape is much cheaper than a spread here.
    out.push({
      id: r.id,
      clientId: r.clientId,
      date: r.date,
      createdAt: r.createdAt,
      status: r.status,
      skipReason: r.skipReason,
      durationSeconds: r.durationSeconds,
      stats: r.stats,
      day: d.day,
      month: d.month,
      usable,
      labelled: usable && r.stats?.dc != null,
      share: usable && typeof sh === 'number' && Number.isFinite(sh) ? sh : null,
    });
  }
  return out;
}

function clientKey(r: Row): string {
  return r.clientId ?? `session:${r.id}`;
}

function distinctClients(rows: readonly Row[]): number {
  const seen = new Set<string>();
  for (const r of rows) if (r.clientId != null) seen.add(r.clientId);
  return seen.size;
}

function groupByClient(rows: readonly Row[]): Map<string, Row[]> {
  const out = new Map<string, Row[]>();
  for (const r of rows) {
    if (r.clientId == null) continue;
    const list = out.get(r.clientId);
    if (list) list.push(r);
    else out.set(r.clientId, [r]);
  }
  return out;
}

function newestFirst(rows: readonly Row[]): Row[] {
  return [...rows].sort((a, b) => b.day - a.day || cmp(b.createdAt, a.createdAt) || cmp(b.id, a.id));
}

function cmp(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

function counts(rows: readonly Row[]): Counts {
  const usable = rows.filter((r) => r.usable);
  const labelled = usable.filter((r) => r.labelled).length;
  return {
    sessions: rows.length,
    usable: usable.length,
    usableClients: distinctClients(usable),
    labelled,
    speech: usable.filter((r) => r.share != null).length,
    pendingLabels: usable.length - labelled,
  };
}

function figures(rows: readonly Row[]): WorkFigures {
  const n = rows.length;
  if (n === 0) return { sessions: 0, hours: 0, sessionsPerWeek: 0, hoursPerWeek: 0, avgMinutes: 0, clients: 0 };
  let seconds = 0;
  let first = Infinity;
  let last = -Infinity;
  for (const r of rows) {
    seconds += Number.isFinite(r.durationSeconds) && r.durationSeconds > 0 ? r.durationSeconds : 0;
    if (r.day < first) first = r.day;
    if (r.day > last) last = r.day;
  }
  const hours = roundHalfEven(seconds / 3600, 1);
  const span = Math.max(last - first + 1, 7);
  const sessionsPerWeek = roundHalfEven(n / (span / 7), 1);
  const hoursPerWeek = sessionsPerWeek === 0 ? 0 : roundHalfEven(hours / (n / sessionsPerWeek), 1);
  return { sessions: n, hours, sessionsPerWeek, hoursPerWeek, avgMinutes: roundHalfEven(seconds / n / 60), clients: distinctClients(rows) };
}

function bucket(rows: readonly Row[], from: number, to: number, firstDay: number, lastDay: number): Bucket {
  return { ...figures(rows), from: keyOf(from), to: keyOf(to), partial: from < firstDay || to > lastDay };
}

/** The work figures of the rows of [firstDay, lastDay], by Monday-to-Sunday week and calendar month. */
function workSummary(rows: readonly Row[], firstDay: number, lastDay: number): WorkSummary {
  const firstMonday = mondayOf(firstDay);
  const byWeek: Row[][] = [];
  for (let m = firstMonday; m <= lastDay; m += 7) byWeek.push([]);
  const byMonth = new Map<number, Row[]>();
  for (let m = monthOf(firstDay); m.first <= lastDay; m = monthOf(m.last + 1)) byMonth.set(m.first, []);
  for (const r of rows) {
    byWeek[Math.floor((r.day - firstMonday) / 7)]?.push(r);
    byMonth.get(r.month)?.push(r);
  }
  const weeks = byWeek.map((list, i) => bucket(list, firstMonday + 7 * i, firstMonday + 7 * i + 6, firstDay, lastDay));
  const months = [...byMonth].map(([first, list]) => bucket(list, first, monthOf(first).last, firstDay, lastDay));
  return { ...figures(rows), weeks, months };
}

/**
 * The 25th and 75th percentile of sorted values: with four or more, interpolated between the
 * neighbours around k × (n + 1) / 4; with fewer, the smallest and the largest.
 */
export function speechBand(sorted: readonly number[]): Band | null {
  const n = sorted.length;
  if (n === 0) return null;
  if (n < 4) return { low: sorted[0], high: sorted[n - 1] };
  const at = (k: number): number => {
    const r = Math.min(Math.max(Math.floor((k * (n + 1)) / 4), 1), n - 1);
    const a = k * (n + 1) - 4 * r;
    return (sorted[r - 1] * (4 - a) + sorted[r] * a) / 4;
  };
  return { low: at(1), high: at(3) };
}

function mean(values: readonly number[]): number {
  let sum = 0;
  for (const v of values) sum += v;
  return sum / values.length;
}

function speech(rows: readonly Row[]): Speech {
  const spoken = rows.filter((r) => r.share != null);
  const values = spoken.map((r) => r.share as number).sort((a, b) => a - b);
  const band = speechBand(values);
  const clients: ClientSpeech[] = [];
  for (const [clientId, list] of groupByClient(spoken)) {
    if (list.length < SPEECH_CLIENT_MIN) continue;
    const sessions = [...list]
      .sort((a, b) => a.day - b.day || cmp(a.createdAt, b.createdAt) || cmp(a.id, b.id))
      .map((r) => ({ id: r.id, date: r.date, share: r.share as number }));
    clients.push({ clientId, mean: roundHalfEven(mean(sessions.map((s) => s.share))), sessions });
  }
  const byId = (a: ClientSpeech, b: ClientSpeech) => cmp(a.clientId, b.clientId);
  const more = band ? clients.filter((c) => c.mean > band.high).sort((a, b) => b.mean - a.mean || byId(a, b)).slice(0, CHIPS_MAX) : [];
  const less = band ? clients.filter((c) => c.mean < band.low).sort((a, b) => a.mean - b.mean || byId(a, b)).slice(0, CHIPS_MAX) : [];
  return { average: values.length ? roundHalfEven(mean(values)) : null, band, clients, more, less };
}

function codeTotals(rows: readonly Row[]): { byCode: Record<ShownCode, number>; turns: number } {
  const byCode: Record<ShownCode, number> = { o: 0, c: 0, r: 0, e: 0, a: 0, x: 0 };
  let turns = 0;
  for (const r of rows) {
    const dc = r.stats?.dc;
    if (!dc) continue;
    for (const code of DIALOGUE_CODES) {
      const v = dc[code];
      if (typeof v !== 'number' || !Number.isFinite(v) || v <= 0) continue;
      turns += v;
      byCode[code === 's' ? 'r' : code] += v;
    }
  }
  return { byCode, turns };
}

function isRejected(rejected: Rejected, sessionId: string, key: string): boolean {
  return rejected.get(sessionId)?.has(key) ?? false;
}

function codeExamples(newest: readonly Row[], code: ShownCode, rejected: Rejected, onePerSession: boolean): Example[] {
  const sources: DialogueCode[] = code === 'r' ? ['r', 's'] : [code];
  const out: Example[] = [];
  const usedClients = new Set<string>();
  for (const r of newest) {
    if (out.length >= EXAMPLES_PER_CODE) break;
    if (!onePerSession && usedClients.has(clientKey(r))) continue;
    const dx = r.stats?.dx;
    if (!dx) continue;
    let found: Example | null = null;
    for (const source of sources) {
      for (const ex of dx[source] ?? []) {
        const key = `dx:${source}:${ex.time}`;
        if (isRejected(rejected, r.id, key)) continue;
        found = { sessionId: r.id, clientId: r.clientId, date: r.date, key, time: ex.time, text: ex.text, ...(ex.context != null ? { context: ex.context } : {}) };
        break;
      }
      if (found) break;
    }
    if (!found) continue;
    out.push(found);
    usedClients.add(clientKey(r));
  }
  return out;
}

function dialogue(labelled: readonly Row[], previous: readonly Row[] | null, rejected: Rejected): Dialogue {
  const now = codeTotals(labelled);
  const before = previous ? codeTotals(previous) : null;
  const newest = newestFirst(labelled);
  const onePerSession = new Set(labelled.map(clientKey)).size === 1;
  const rows = SHOWN_CODES.map((code): CodeRow => {
    const share = percent(now.byCode[code], now.turns);
    return {
      code,
      count: now.byCode[code],
      share,
      perSession: labelled.length ? roundHalfEven(now.byCode[code] / labelled.length) : 0,
      // A previous period without any turns has no shares to compare with.
      delta: before && before.turns > 0 ? share - percent(before.byCode[code], before.turns) : null,
      examples: codeExamples(newest, code, rejected, onePerSession),
    };
  });
  return { sessions: labelled.length, turns: now.turns, rows };
}

const THEME_INDEX = new Map<string, number>(THEMES.map((t, i) => [t, i]));
const MOVE_INDEX = new Map<string, number>(MOVES.map((m, i) => [m, i]));

function moveShares(counts: readonly number[]): MoveShares {
  let pairs = 0;
  for (const c of counts) pairs += c;
  const moves = {} as MoveShares['moves'];
  MOVES.forEach((m, i) => {
    moves[m] = { count: counts[i], share: percent(counts[i], pairs) };
  });
  return { pairs, moves };
}

function transitions(labelled: readonly Row[], rejected: Rejected): Transitions {
  const withMoves = labelled.filter((r) => r.stats?.mv != null);
  // counts[theme][move], skipping pairs outside the vocabularies.
  const counts = THEMES.map(() => MOVES.map(() => 0));
  for (const r of withMoves) {
    const mv = r.stats?.mv;
    if (!Array.isArray(mv)) continue;
    // An indexed loop: destructuring each pair costs several times more on long lists.
    for (let i = 0; i < mv.length; i += 1) {
      const pair = mv[i];
      const t = THEME_INDEX.get(pair[0]);
      const m = MOVE_INDEX.get(pair[1]);
      if (t !== undefined && m !== undefined) counts[t][m] += 1;
    }
  }
  const themes = {} as Record<Theme, MoveShares>;
  THEMES.forEach((t, i) => {
    themes[t] = moveShares(counts[i]);
  });
  const all = moveShares(MOVES.map((_, m) => counts.reduce((sum, row) => sum + row[m], 0)));
  const examples: MomentExample[] = [];
  const perCell = new Map<string, number>();
  for (const r of newestFirst(withMoves)) {
    for (const m of r.stats?.mc ?? []) {
      if (m.theme === 'other') continue;
      const cell = `${m.theme}:${m.move}`;
      const taken = perCell.get(cell) ?? 0;
      if (taken >= EXAMPLES_PER_CELL) continue;
      const key = `mc:${cell}:${m.time}`;
      if (isRejected(rejected, r.id, key)) continue;
      perCell.set(cell, taken + 1);
      examples.push({ sessionId: r.id, clientId: r.clientId, date: r.date, key, theme: m.theme, move: m.move, time: m.time, client: m.client, you: m.you });
    }
  }
  return { all, themes, examples };
}

function readiness(c: Counts): Readiness {
  const gated = (need: number): BlockState => {
    if (c.usable < need) return { state: 'locked', need, now: c.usable };
    if (c.labelled < need) return { state: 'pending', done: c.labelled, total: c.usable };
    return { state: 'ready' };
  };
  return {
    speech: c.speech >= SPEECH_NEED ? { state: 'ready' } : { state: 'locked', need: SPEECH_NEED, now: c.speech },
    dialogue: gated(DIALOGUE_NEED),
    transitions: gated(TRANSITIONS_NEED),
  };
}

function byClientOrder<T extends { clientId: string }>(list: T[], sessionsOf: Map<string, number>): T[] {
  return list.sort((a, b) => (sessionsOf.get(b.clientId) ?? 0) - (sessionsOf.get(a.clientId) ?? 0) || cmp(a.clientId, b.clientId));
}

function periodInsights(all: readonly Row[], period: PeriodId, today: number, rejected: Rejected): PeriodInsights {
  const length = PERIOD_DAYS[period];
  const firstDay = today - length + 1;
  const rows = all.filter((r) => r.day >= firstDay && r.day <= today);
  const before = all.filter((r) => r.day >= firstDay - length && r.day < firstDay);
  const previous = before.length >= PREVIOUS_MIN_SESSIONS ? before : null;
  const c = counts(rows);
  const usable = rows.filter((r) => r.usable);
  const labelled = usable.filter((r) => r.labelled);
  const prevLabelled = previous ? previous.filter((r) => r.labelled) : null;

  const sessionsOf = new Map<string, number>();
  for (const r of rows) if (r.clientId != null) sessionsOf.set(r.clientId, (sessionsOf.get(r.clientId) ?? 0) + 1);
  const prevByClient = prevLabelled ? groupByClient(prevLabelled) : new Map<string, Row[]>();
  const dialogueByClient: ClientDialogue[] = [];
  const transitionsByClient: ClientTransitions[] = [];
  for (const [clientId, list] of groupByClient(labelled)) {
    if (list.length >= DIALOGUE_CLIENT_MIN) {
      const own = prevByClient.get(clientId);
      dialogueByClient.push({ clientId, ...dialogue(list, own && own.length >= DIALOGUE_CLIENT_MIN ? own : null, rejected) });
    }
    const t = transitions(list, rejected);
    if (t.all.pairs >= TRANSITIONS_CLIENT_MIN_PAIRS) transitionsByClient.push({ clientId, ...t });
  }

  return {
    period,
    from: keyOf(firstDay),
    to: keyOf(today),
    counts: c,
    work: workSummary(rows, firstDay, today),
    previous: previous ? workSummary(previous, firstDay - length, firstDay - 1) : null,
    speech: speech(usable),
    dialogue: dialogue(labelled, prevLabelled, rejected),
    dialogueByClient: byClientOrder(dialogueByClient, sessionsOf),
    transitions: transitions(labelled, rejected),
    transitionsByClient: byClientOrder(transitionsByClient, sessionsOf),
    readiness: readiness(c),
  };
}

/** The insights of the three periods ending today ("YYYY-MM-DD", the local date). */
export function insightsFor(rows: readonly SessionStat[], today: string, rejected: Rejected = new Map()): Insights {
  const day = dayOf(today);
  const prepared = prepare(rows);
  return {
    '1m': periodInsights(prepared, '1m', day, rejected),
    '3m': periodInsights(prepared, '3m', day, rejected),
    '6m': periodInsights(prepared, '6m', day, rejected),
  };
}

/** The start state holds while the 6-month window has fewer than 5 usable sessions. */
export function startState(insights: Insights): { usable: number; need: number } | null {
  const usable = insights['6m'].counts.usable;
  return usable < START_USABLE ? { usable, need: START_USABLE } : null;
}

export function defaultPeriod(insights: Insights): PeriodId {
  return PERIODS.find((p) => insights[p].counts.usable >= START_USABLE) ?? '6m';
}

/** Sessions usable but not yet labelled in the 6-month window call for reading again. */
export function awaitingLabels(insights: Insights): boolean {
  return insights['6m'].counts.pendingLabels > 0;
}

/** Hidden examples from the stored marks. */
export function rejectedFromMarks(marks: ReadonlyArray<{ sessionId: string; exampleKey: string }>): Rejected {
  const out = new Map<string, Set<string>>();
  for (const m of marks) {
    const set = out.get(m.sessionId);
    if (set) set.add(m.exampleKey);
    else out.set(m.sessionId, new Set([m.exampleKey]));
  }
  return out;
}
