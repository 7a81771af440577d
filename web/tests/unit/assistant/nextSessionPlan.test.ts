// The wait tour's next-session proposal: the slot it proposes, booking it, and the session page's
// view of it through the assistant's hooks.
import { describe, expect, it, vi } from 'vitest';
import { NextSessionPlanner, nextWeeklySlot, slotStart, type Slot } from '@/features/assistant/tours/nextSession';
import { assistantSessionHooks } from '@/features/assistant/dock/sessionHooks';
import type { NextSessionProposal } from '@/features/sessionPage';
import { makeStore } from './conversationKit';

// Local times, so every time zone the suite runs in reads the same wall clock.
const at = (y: number, mo: number, d: number, h: number, mi: number) => new Date(y, mo - 1, d, h, mi).getTime();

describe('the proposed slot', () => {
  // [session start, now, expected date, expected minute]
  const cases: [string, number, number, string, number][] = [
    ['a week on, same weekday, on the half hour below', at(2026, 3, 10, 14, 10), at(2026, 3, 10, 16, 0), '2026-03-17', 14 * 60],
    ['rounded up from a quarter past', at(2026, 3, 10, 14, 15), at(2026, 3, 10, 16, 0), '2026-03-17', 14 * 60 + 30],
    ['never later than 23:30', at(2026, 3, 10, 23, 50), at(2026, 3, 11, 0, 5), '2026-03-17', 23 * 60 + 30],
    ['a week on that is today moves a further week', at(2026, 3, 3, 9, 0), at(2026, 3, 10, 8, 0), '2026-03-17', 9 * 60],
    ['an old session moves on by whole weeks past today', at(2026, 1, 6, 9, 0), at(2026, 3, 12, 8, 0), '2026-03-17', 9 * 60],
    ['across a month end', at(2026, 1, 28, 10, 0), at(2026, 1, 28, 12, 0), '2026-02-04', 10 * 60],
  ];
  it.each(cases)('%s', (_n, start, now, dateKey, startMin) => {
    expect(nextWeeklySlot(start, now)).toEqual({ dateKey, startMin });
  });

  it('is shown as that local time', () => {
    expect(new Date(slotStart({ dateKey: '2026-03-17', startMin: 14 * 60 + 30 })).getTime()).toBe(at(2026, 3, 17, 14, 30));
  });
});

function planner(bookAnswers: boolean[]) {
  const booked: [string, string, Slot][] = [];
  const tracked: Record<string, unknown>[] = [];
  const p = new NextSessionPlanner({
    now: () => at(2026, 3, 10, 16, 0),
    book: async (clientId, name, slot) => {
      booked.push([clientId, name, slot]);
      const ok = bookAnswers.shift();
      if (ok === undefined) throw new Error('offline');
      return ok;
    },
    track: (_e, props) => void tracked.push(props),
  });
  return { p, booked, tracked };
}
const FACTS = { clientId: 'c1', clientName: 'Mira', sessionStartMs: at(2026, 3, 10, 14, 0) };

describe('planning the next session', () => {
  it('the page sees the proposal, a failed booking keeps it, a booked one shows as planned', async () => {
    const { p, booked, tracked } = planner([false, true]);
    const seen: (NextSessionProposal | null)[] = [];
    const stop = p.watch('s1', (x) => seen.push(x));
    expect(seen).toEqual([null]);
    p.propose('s1', FACTS);
    const proposal = seen.at(-1);
    expect(proposal).toMatchObject({ kind: 'proposal', clientName: 'Mira', startsAt: slotStart({ dateKey: '2026-03-17', startMin: 840 }) });
    if (proposal?.kind !== 'proposal') throw new Error('no proposal');
    expect(await proposal.book()).toBe(false);
    expect(seen.at(-1)).toBe(proposal);
    expect(await proposal.book()).toBe(true);
    expect(seen.at(-1)).toEqual({ kind: 'planned', startsAt: proposal.startsAt });
    expect(booked).toEqual([
      ['c1', 'Mira', { dateKey: '2026-03-17', startMin: 840 }],
      ['c1', 'Mira', { dateKey: '2026-03-17', startMin: 840 }],
    ]);
    expect(tracked).toEqual([
      { card: 'schedule', action: 'plan_failed' },
      { card: 'schedule', action: 'planned' },
    ]);
    // A page that stopped watching hears nothing more.
    stop();
    p.clear('s1');
    expect(seen).toHaveLength(3);
  });

  it('a booking that throws counts as failed', async () => {
    const { p, tracked } = planner([]);
    p.propose('s1', FACTS);
    let got: NextSessionProposal | null = null;
    p.watch('s1', (x) => (got = x));
    const proposal = got as NextSessionProposal | null;
    if (proposal?.kind !== 'proposal') throw new Error('no proposal');
    expect(await proposal.book()).toBe(false);
    expect(tracked).toEqual([{ card: 'schedule', action: 'plan_failed' }]);
  });

  it('a page of another session sees nothing; a later page of this session sees the proposal; clearing withdraws it', () => {
    const { p } = planner([]);
    p.propose('s1', FACTS);
    const other = vi.fn();
    p.watch('s2', other);
    expect(other.mock.calls).toEqual([[null]]);
    const late = vi.fn();
    p.watch('s1', late);
    expect(late.mock.calls[0][0]).toMatchObject({ kind: 'proposal', clientName: 'Mira' });
    p.clear('s1');
    expect(late.mock.calls.at(-1)).toEqual([null]);
    expect(other).toHaveBeenCalledTimes(1);
  });

  it('the session page follows it through the assistant’s hooks', () => {
    const { p } = planner([]);
    const h = makeStore();
    const hooks = assistantSessionHooks({ store: h.store, storage: { get: () => null, set: () => undefined }, now: () => 0, recording: () => false, track: () => undefined, planner: p });
    const seen: (NextSessionProposal | null)[] = [];
    const stop = hooks.watchNextSession('s1', (x) => seen.push(x));
    p.propose('s1', FACTS);
    stop();
    p.clear('s1');
    expect(seen.map((x) => x?.kind ?? null)).toEqual([null, 'proposal']);
  });
});
