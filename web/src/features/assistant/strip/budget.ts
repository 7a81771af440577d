// The attention budget kept across launches ("vantor:vaxo-attention"): asks the decision table,
// records what was granted, learns from reactions, and watches the page for the times it needs.
import { decide, dayKey, freshAttention, grant, KINDS, react, type AskOptions, type AttentionKind, type AttentionState, type Outcome, type Reaction, type World } from './attention';

export const ATTENTION_KEY = 'vantor:vaxo-attention';

const isObj = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const count = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v) && v >= 0;

/** The stored state; a field that cannot be read starts fresh, and a past day's counters start at zero. */
export function parseAttention(raw: string | null, now: number): AttentionState {
  const s = freshAttention(now);
  if (!raw) return s;
  let doc: unknown;
  try {
    doc = JSON.parse(raw);
  } catch {
    return s;
  }
  if (!isObj(doc)) return s;
  if (typeof doc.day === 'string' && doc.day === s.day) {
    if (count(doc.todayL)) s.todayL = Math.floor(doc.todayL);
    if (count(doc.todayTL)) s.todayTL = Math.floor(doc.todayTL);
    if (count(doc.todayAsk)) s.todayAsk = Math.floor(doc.todayAsk);
  }
  if (count(doc.lastAt)) s.lastAt = doc.lastAt;
  if (count(doc.lastLAt)) s.lastLAt = doc.lastLAt;
  if (count(doc.thawAt)) s.thawAt = doc.thawAt;
  if (isObj(doc.levels)) {
    for (const k of KINDS) {
      const v = doc.levels[k];
      if (count(v)) s.levels[k] = Math.min(4, Math.floor(v));
    }
  }
  if (isObj(doc.lastShown)) {
    for (const k of KINDS) {
      const v = doc.lastShown[k];
      if (count(v)) s.lastShown[k] = v;
    }
  }
  if (Array.isArray(doc.reactions)) s.reactions = doc.reactions.filter((r): r is boolean => typeof r === 'boolean').slice(-8);
  if (doc.quiet === 1 || doc.quiet === 2) s.quiet = doc.quiet;
  return s;
}

/** The budget's view of the page without the times it keeps itself. */
export type Live = Omit<World, 'now' | 'errorClosedAt' | 'assistantIdleSince' | 'recordingStoppedAt'>;

export interface BudgetDeps {
  now: () => number;
  storage: Pick<Storage, 'getItem' | 'setItem'>;
  /** Flags "vantor-ask" and "vantor-vaxo-attention"; off grants everything. */
  enabled: () => boolean;
  live: () => Live;
  track: (event: string, props: Record<string, unknown>) => void;
}

/** What a granted message changed, put back when it never reached the user. */
type Counters = Pick<AttentionState, 'day' | 'todayL' | 'todayTL' | 'todayAsk' | 'lastAt' | 'lastLAt'> & { shown: number | undefined };

export class AttentionBudget {
  private errorWasUp = false;
  private errorClosedAt: number | null = null;
  private busyWas = false;
  private idleSince: number | null = null;
  private recordingWas = false;
  private stoppedAt: number | null = null;
  private readonly granted = new Map<AttentionKind, Counters>();
  private readonly deferredAs = new Map<AttentionKind, string>();

  constructor(private readonly d: BudgetDeps) {}

  state(): AttentionState {
    try {
      return parseAttention(this.d.storage.getItem(ATTENTION_KEY), this.d.now());
    } catch {
      return freshAttention(this.d.now());
    }
  }

  private save(s: AttentionState): void {
    try {
      this.d.storage.setItem(ATTENTION_KEY, JSON.stringify(s));
    } catch {
      // A storage that refuses writes leaves the budget as it was; the next grant tries again.
    }
  }

  /** Called on every change of the page: keeps when an error toast closed, the assistant went idle and a recording stopped. */
  observe(seen: { errorUp: boolean; assistantBusy: boolean; recording: boolean }): void {
    const now = this.d.now();
    if (this.errorWasUp && !seen.errorUp) this.errorClosedAt = now;
    if (this.busyWas && !seen.assistantBusy) this.idleSince = now;
    if (this.recordingWas && !seen.recording) this.stoppedAt = now;
    this.errorWasUp = seen.errorUp;
    this.busyWas = seen.assistantBusy;
    this.recordingWas = seen.recording;
  }

  ask(kind: AttentionKind, o: AskOptions = {}): Outcome {
    if (!this.d.enabled()) return 'granted';
    const now = this.d.now();
    const s = this.state();
    const world: World = { ...this.d.live(), now, errorClosedAt: this.errorClosedAt, assistantIdleSince: this.idleSince, recordingStoppedAt: this.stoppedAt };
    const r = decide(s, kind, o, world);
    if (r.outcome === 'granted') {
      this.deferredAs.delete(kind);
      const today = s.day === dayKey(now) ? s : { ...s, todayL: 0, todayTL: 0, todayAsk: 0 };
      this.granted.set(kind, { day: dayKey(now), todayL: today.todayL, todayTL: today.todayTL, todayAsk: today.todayAsk, lastAt: s.lastAt, lastLAt: s.lastLAt, shown: s.lastShown[kind] });
      this.save(grant(s, kind, o, now));
      return 'granted';
    }
    const why = `${r.outcome}:${r.step}`;
    if (r.outcome === 'dropped' || this.deferredAs.get(kind) !== why) {
      this.d.track('vaxo_attention', { kind, outcome: r.outcome, level: s.levels[kind], quiet: s.quiet });
    }
    if (r.outcome === 'deferred') this.deferredAs.set(kind, why);
    else this.deferredAs.delete(kind);
    return r.outcome;
  }

  reactTo(kind: AttentionKind, reaction: Reaction): void {
    if (!this.d.enabled()) return;
    const now = this.d.now();
    const s = this.state();
    if (reaction !== 'unseen') {
      this.granted.delete(kind);
      this.save(react(s, kind, reaction, now));
      return;
    }
    const c = this.granted.get(kind);
    this.granted.delete(kind);
    if (!c) return;
    const lastShown = { ...s.lastShown };
    if (c.shown === undefined) delete lastShown[kind];
    else lastShown[kind] = c.shown;
    const sameDay = s.day === c.day;
    this.save({
      ...s,
      lastAt: c.lastAt,
      lastLAt: c.lastLAt,
      lastShown,
      todayL: sameDay ? c.todayL : s.todayL,
      todayTL: sameDay ? c.todayTL : s.todayTL,
      todayAsk: sameDay ? c.todayAsk : s.todayAsk,
    });
  }
}
