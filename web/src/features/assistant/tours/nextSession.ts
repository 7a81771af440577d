// The wait tour's "plan the next session" card: after the schedule was introduced while a session
// was processed, its page proposes the same weekly slot a week on and books it as a weekly series.
import type { NextSessionProposal } from '@/features/sessionPage';
import { makeDateKey, parseDateKey, type DateKey } from '@/features/schedule';
import { localToday } from '../skills/dates';
import { planNext } from '../news/waitTour';

export interface Slot {
  dateKey: DateKey;
  startMin: number;
}

/**
 * One week after the session, on its weekday, at its local start rounded to 30 minutes (23:30 at
 * the latest), moved on by whole weeks until it lies after today.
 */
export function nextWeeklySlot(sessionStartMs: number, nowMs: number): Slot {
  const start = new Date(sessionStartMs);
  const session = { dateKey: makeDateKey(start.getFullYear(), start.getMonth() + 1, start.getDate()), startMin: start.getHours() * 60 + start.getMinutes() };
  return planNext(session, localToday(nowMs));
}

/** The slot as a local time stamp, as the page shows it. */
export function slotStart(slot: Slot): string {
  const d = parseDateKey(slot.dateKey);
  if (!d) throw new Error(`bad date key ${slot.dateKey}`);
  return new Date(d.y, d.m - 1, d.d, Math.floor(slot.startMin / 60), slot.startMin % 60).toISOString();
}

export interface PlanFacts {
  clientId: string;
  clientName: string;
  sessionStartMs: number;
}

export interface PlannerDeps {
  now: () => number;
  /** Books the weekly series; false when the write failed. */
  book: (clientId: string, clientName: string, slot: Slot) => Promise<boolean>;
  track: (event: string, props: Record<string, unknown>) => void;
}

type Listener = (p: NextSessionProposal | null) => void;

/** Per session: nothing, the proposal, or the planned slot; the open page follows its session. */
export class NextSessionPlanner {
  private readonly state = new Map<string, NextSessionProposal>();
  private readonly listeners = new Map<string, Set<Listener>>();

  constructor(private readonly deps: PlannerDeps) {}

  /** The note of a session whose processing introduced the schedule is ready: propose the slot. */
  propose(sessionId: string, facts: PlanFacts): void {
    if (this.state.has(sessionId)) return;
    const slot = nextWeeklySlot(facts.sessionStartMs, this.deps.now());
    const book = async (): Promise<boolean> => {
      const ok = await this.deps.book(facts.clientId, facts.clientName, slot).catch(() => false);
      this.deps.track('vaxo_wait_feature_action', { card: 'schedule', action: ok ? 'planned' : 'plan_failed' });
      if (ok) this.set(sessionId, { kind: 'planned', startsAt: slotStart(slot) });
      return ok;
    };
    this.set(sessionId, { kind: 'proposal', clientName: facts.clientName, startsAt: slotStart(slot), book });
  }

  clear(sessionId: string): void {
    if (!this.state.delete(sessionId)) return;
    for (const l of this.listeners.get(sessionId) ?? []) l(null);
  }

  watch(sessionId: string, onChange: Listener): () => void {
    const set = this.listeners.get(sessionId) ?? new Set<Listener>();
    this.listeners.set(sessionId, set);
    set.add(onChange);
    onChange(this.state.get(sessionId) ?? null);
    return () => {
      set.delete(onChange);
      if (set.size === 0) this.listeners.delete(sessionId);
    };
  }

  private set(sessionId: string, p: NextSessionProposal): void {
    this.state.set(sessionId, p);
    for (const l of this.listeners.get(sessionId) ?? []) l(p);
  }
}
