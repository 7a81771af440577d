import { describe, expect, it } from 'vitest';
import { defaultPeriod, insightsFor, roundHalfEven, speechBand, startState } from '@/features/insights';
import type { SessionStat } from '@/features/insights';

describe('half-to-even rounding', () => {
  it.each([
    [12.5, 0, 12],
    [13.5, 0, 14],
    [-12.5, 0, -12],
    [0.5, 0, 0],
    [12.51, 0, 13],
    [0.125, 2, 0.12],
    [0.375, 2, 0.38],
    // 2.675 is stored as 2.67499999…; scaled it lies within the guard of a half, so it goes even.
    [2.675, 2, 2.68],
    [0.75, 1, 0.8],
    [0.25, 1, 0.2],
    [1.0000001, 0, 1],
  ])('%d at %d places → %d', (value, places, expected) => {
    expect(roundHalfEven(value, places)).toBe(expected);
  });
});

describe('speech band', () => {
  // Worked by hand: r = floor(k(n+1)/4), a = k(n+1) − 4r, (v[r−1](4−a) + v[r]a) / 4.
  it.each([
    [[10, 20, 30], { low: 10, high: 30 }],
    [[10, 20, 30, 40], { low: 12.5, high: 37.5 }],
    [[10, 20, 30, 40, 50], { low: 15, high: 45 }],
    [[10, 20, 30, 40, 50, 60], { low: 17.5, high: 52.5 }],
    [[10, 20, 30, 40, 50, 60, 70], { low: 20, high: 60 }],
  ])('%j → %j', (values, band) => {
    expect(speechBand(values)).toEqual(band);
  });
  it('has no band without values', () => {
    expect(speechBand([])).toBeNull();
  });
});

function row(i: number, over: Partial<SessionStat> = {}): SessionStat {
  return {
    id: `s${i}`,
    clientId: `c${i % 3}`,
    date: `2026-06-${String(10 + i).padStart(2, '0')}`,
    createdAt: '',
    status: 'ready',
    skipReason: null,
    durationSeconds: 3000,
    stats: { sh: 40, dc: { o: 1 } },
    ...over,
  };
}

describe('readiness of the blocks', () => {
  const speechless = { dc: { o: 1 } };
  it.each([
    ['4 usable', Array.from({ length: 4 }, (_, i) => row(i)), { state: 'locked', need: 6, now: 4 }, { state: 'locked', need: 5, now: 4 }, { state: 'locked', need: 8, now: 4 }],
    ['5 usable, 4 labelled', [...Array.from({ length: 4 }, (_, i) => row(i)), row(4, { status: 'pending_llm', stats: { sh: 30 } })], { state: 'locked', need: 6, now: 5 }, { state: 'pending', done: 4, total: 5 }, { state: 'locked', need: 8, now: 5 }],
    ['6 labelled, one without a share', [...Array.from({ length: 5 }, (_, i) => row(i)), row(5, { stats: speechless })], { state: 'locked', need: 6, now: 5 }, { state: 'ready' }, { state: 'locked', need: 8, now: 6 }],
    ['8 usable, 7 labelled', [...Array.from({ length: 7 }, (_, i) => row(i)), row(7, { status: 'pending_llm', stats: { sh: 30 } })], { state: 'ready' }, { state: 'ready' }, { state: 'pending', done: 7, total: 8 }],
    ['8 labelled', Array.from({ length: 8 }, (_, i) => row(i)), { state: 'ready' }, { state: 'ready' }, { state: 'ready' }],
    ['statistics missing or failed', [row(0, { stats: null }), row(1, { status: 'failed' })], { state: 'locked', need: 6, now: 0 }, { state: 'locked', need: 5, now: 0 }, { state: 'locked', need: 8, now: 0 }],
  ])('%s', (_name, rows, speech, dialogue, transitions) => {
    const p = insightsFor(rows, '2026-06-30')['1m'];
    expect(p.readiness).toEqual({ speech, dialogue, transitions });
  });
  it('a period with sessions but no statistics still has its work summary', () => {
    const p = insightsFor([row(0, { stats: null }), row(1, { stats: null })], '2026-06-30')['1m'];
    expect([p.work.sessions, p.work.hours, p.counts.usable]).toEqual([2, 1.7, 0]);
  });
  it('a session skipped for supervision is in no figure', () => {
    const p = insightsFor([row(0), row(1, { skipReason: 'supervision' })], '2026-06-30')['1m'];
    expect([p.counts.sessions, p.work.sessions, p.dialogue.sessions]).toEqual([1, 1, 1]);
  });
});

describe('examples, per-client transitions and the view state', () => {
  const labelled = (i: number, clientId: string, date: string, mv: Array<['anxiety', 'feeling' | 'thought']> = []): SessionStat =>
    row(i, { clientId, date, stats: { sh: 40, dc: { o: 1 }, dx: { o: [{ time: `0${i}:00`, text: `q${i}` }] }, mv } });
  it('one client in the period: examples come one per session', () => {
    const p = insightsFor([labelled(1, 'A', '2026-06-20'), labelled(2, 'A', '2026-06-22'), labelled(3, 'A', '2026-06-21'), labelled(4, 'A', '2026-06-10')], '2026-06-30')['1m'];
    expect(p.dialogue.rows[0].examples.map((e) => e.text)).toEqual(['q2', 'q3', 'q1']);
  });
  it('two clients: one example each, newest first', () => {
    const p = insightsFor([labelled(1, 'A', '2026-06-20'), labelled(2, 'A', '2026-06-22'), labelled(3, 'B', '2026-06-21')], '2026-06-30')['1m'];
    expect(p.dialogue.rows[0].examples.map((e) => e.text)).toEqual(['q2', 'q3']);
  });
  it('a client shows its own transitions from 15 pairs on', () => {
    const pairs = (n: number) => Array.from({ length: n }, () => ['anxiety', 'feeling'] as ['anxiety', 'feeling']);
    const p = insightsFor([labelled(1, 'A', '2026-06-20', pairs(10)), labelled(2, 'A', '2026-06-21', pairs(5)), labelled(3, 'B', '2026-06-21', pairs(14))], '2026-06-30')['1m'];
    expect(p.transitionsByClient.map((t) => [t.clientId, t.all.pairs])).toEqual([['A', 15]]);
  });
  it.each([
    // usable sessions 10, 40 and 100 days back
    [[1, 1, 1, 1, 1], '1m', null],
    [[1, 1, 1, 40, 40], '3m', null],
    [[1, 40, 100, 100, 100], '6m', null],
    [[1, 40, 100, 100], '6m', { usable: 4, need: 5 }],
  ] as const)('days back %j → %s', (back, period, start) => {
    const day = (b: number) => new Date(Date.UTC(2026, 5, 30 - b)).toISOString().slice(0, 10);
    const all = insightsFor(back.map((b, i) => row(i, { date: day(b) })), '2026-06-30');
    expect(defaultPeriod(all)).toBe(period);
    expect(startState(all)).toEqual(start);
  });
});
