// The attention budget: whether the assistant may speak up now, and how it learns from reactions.
export type AttentionKind = 'news' | 'nudge' | 'ready_counts' | 'ask' | 'recap';
export type Outcome = 'granted' | 'deferred' | 'dropped';
export type Reaction = 'engaged' | 'dismissed' | 'ignored' | 'unseen';

export interface AskOptions {
  /** "updated" news or a "hot" ask pass some limits. */
  variant?: string;
  follows?: boolean;
  ownStrip?: boolean;
}

export interface AttentionState {
  day: string;
  todayL: number;
  todayTL: number;
  todayAsk: number;
  lastAt: number;
  lastLAt: number;
  levels: Record<AttentionKind, number>;
  lastShown: Partial<Record<AttentionKind, number>>;
  reactions: boolean[];
  quiet: 0 | 1 | 2;
  thawAt: number;
}

/** What the budget sees of the page at the moment of asking. */
export interface World {
  now: number;
  hintsOff: boolean;
  recording: boolean;
  uploading: boolean;
  errorToastUp: boolean;
  errorClosedAt: number | null;
  assistantBusy: boolean;
  assistantIdleSince: number | null;
  stripBusy: boolean;
  focused: boolean;
  launchedAt: number;
  nextSessionAt: number | null;
  nudgeUp: boolean;
  recordingStoppedAt: number | null;
}

export interface Decision {
  outcome: Outcome;
  /** The rule that decided (1–14), or 0 when granted. */
  step: number;
  reason: string;
}

const MIN = 60_000;
const DAY = 86_400_000;
export const KINDS: AttentionKind[] = ['news', 'nudge', 'ready_counts', 'ask', 'recap'];

export function dayKey(t: number): string {
  const d = new Date(t);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

export function freshAttention(now: number): AttentionState {
  return {
    day: dayKey(now),
    todayL: 0,
    todayTL: 0,
    todayAsk: 0,
    lastAt: 0,
    lastLAt: 0,
    levels: { news: 0, nudge: 0, ready_counts: 0, ask: 0, recap: 0 },
    lastShown: {},
    reactions: [],
    quiet: 0,
    thawAt: 0,
  };
}

/** The state with the daily counters started over on a new day. */
export function onDay(s: AttentionState, now: number): AttentionState {
  const day = dayKey(now);
  return s.day === day ? s : { ...s, day, todayL: 0, todayTL: 0, todayAsk: 0 };
}

const isHot = (kind: AttentionKind, o: AskOptions) => kind === 'ask' && o.variant === 'hot';
/** "T" kinds are dropped when refused; the others ("L") wait for tomorrow. */
export const isT = (kind: AttentionKind, o: AskOptions) => kind === 'nudge' || kind === 'ready_counts' || kind === 'recap' || isHot(kind, o);

export function decide(state: AttentionState, kind: AttentionKind, o: AskOptions, w: World): Decision {
  const s = onDay(state, w.now);
  const t = isT(kind, o);
  const updated = kind === 'news' && o.variant === 'updated';
  const wait = (step: number, reason: string): Decision => ({ outcome: 'deferred', step, reason });
  const refuse = (step: number, reason: string): Decision => ({ outcome: t ? 'dropped' : 'deferred', step, reason: t ? reason : `${reason}:tomorrow` });
  const since = (at: number | null | undefined) => (at ? w.now - at : Infinity);
  const shownToday = (k: AttentionKind) => s.lastShown[k] !== undefined && dayKey(s.lastShown[k]!) === s.day;

  if (w.hintsOff) return { outcome: 'dropped', step: 1, reason: 'hints_off' };
  if (w.recording || w.uploading) return t ? { outcome: 'dropped', step: 2, reason: 'recording' } : wait(2, 'recording');
  if (w.errorToastUp || since(w.errorClosedAt) < 2 * MIN) return wait(3, 'error');
  if (w.assistantBusy || since(w.assistantIdleSince) < 5 * MIN) return wait(4, 'busy');
  if (w.stripBusy && !o.ownStrip) return wait(5, 'strip');
  if (!w.focused) return wait(6, 'unfocused');
  if (w.now - w.launchedAt < (kind === 'ask' ? 2 * MIN : 20_000)) return wait(7, 'launch');
  if (!t && w.nextSessionAt !== null && w.now >= w.nextSessionAt - 60 * MIN && w.now <= w.nextSessionAt + 50 * MIN) return wait(8, 'session');
  if (w.nudgeUp && kind !== 'nudge') return wait(9, 'nudge');
  if (kind !== 'ready_counts' && kind !== 'recap' && !isHot(kind, o) && since(w.recordingStoppedAt) < 10 * MIN) return wait(10, 'after_recording');

  const level = s.levels[kind];
  const last = since(s.lastShown[kind]);
  if (kind === 'ask') {
    if (level >= 4 && !isHot(kind, o)) return refuse(11, 'level');
  } else if (kind === 'news') {
    if ((level >= 3 && !updated) || (level === 2 && last < 3 * DAY) || (level === 1 && shownToday(kind))) return refuse(11, 'level');
  } else if (level >= 4 || (level === 3 && last < 7 * DAY) || (level === 2 && last < 3 * DAY) || (level === 1 && shownToday(kind))) {
    return refuse(11, 'level');
  }

  if (s.quiet > 0) {
    if (kind === 'nudge') {
      if (s.quiet === 2 && shownToday('nudge')) return refuse(12, 'quiet');
    } else {
      const special = (updated || isHot(kind, o)) && kind !== 'ready_counts' && kind !== 'recap';
      if (s.todayTL > 0 || (s.quiet === 2 && !special) || (!t && since(s.lastLAt) < (s.quiet === 1 ? 3 : 7) * DAY)) return refuse(12, 'quiet');
    }
  }

  if (!o.follows && since(s.lastAt) < (kind === 'nudge' ? 2 * MIN : 15 * MIN)) return wait(13, 'spacing');

  if (kind !== 'nudge' && !o.follows && !updated) {
    if (s.todayTL >= 3) return refuse(14, 'daily');
    if (!t && s.todayL >= 1) return refuse(14, 'daily');
    if (kind === 'ask' && s.todayAsk >= 1) return refuse(14, 'daily');
  }
  return { outcome: 'granted', step: 0, reason: '' };
}

/** The state after a granted message. */
export function grant(state: AttentionState, kind: AttentionKind, o: AskOptions, now: number): AttentionState {
  const s = onDay(state, now);
  const counted = kind !== 'nudge' && !o.follows;
  const l = !isT(kind, o);
  return {
    ...s,
    lastAt: now,
    lastLAt: l ? now : s.lastLAt,
    todayTL: s.todayTL + (counted ? 1 : 0),
    todayL: s.todayL + (l ? 1 : 0),
    todayAsk: s.todayAsk + (kind === 'ask' && !o.follows ? 1 : 0),
    lastShown: { ...s.lastShown, [kind]: now },
  };
}

/** The state after the user's reaction to a message of this kind ("unseen" is handled by the caller). */
export function react(state: AttentionState, kind: AttentionKind, reaction: Exclude<Reaction, 'unseen'>, now: number): AttentionState {
  const levels = { ...state.levels };
  if (reaction === 'engaged') {
    levels[kind] = Math.max(0, levels[kind] - 1);
    let thawAt = state.thawAt;
    if (now - state.thawAt >= 7 * DAY) {
      for (const k of KINDS) if (k !== kind) levels[k] = Math.max(0, levels[k] - 1);
      thawAt = now;
    }
    return { ...state, levels, thawAt, reactions: [...state.reactions, true].slice(-8), quiet: Math.max(0, state.quiet - 1) as 0 | 1 | 2 };
  }
  levels[kind] = Math.min(4, levels[kind] + 1);
  const reactions = [...state.reactions, false].slice(-8);
  const negative = (n: number) => reactions.length >= n && reactions.slice(-n).every((r) => !r);
  const quiet = (negative(8) ? Math.max(state.quiet, 2) : negative(5) ? Math.max(state.quiet, 1) : state.quiet) as 0 | 1 | 2;
  return { ...state, levels, reactions, quiet };
}
