// Hand-worked aggregates of a 37-session fixture, today 2026-06-30 (a Tuesday).
import { describe, expect, it } from 'vitest';
import { awaitingLabels, defaultPeriod, insightsFor, rejectedFromMarks, startState } from '@/features/insights';
import type { SessionStat } from '@/features/insights';
import golden from './golden.json';

const sessions = golden.sessions as SessionStat[];
const all = insightsFor(sessions, golden.today);
const fig = (sessions: number, hours: number, sessionsPerWeek: number, hoursPerWeek: number, avgMinutes: number, clients: number) => ({
  sessions,
  hours,
  sessionsPerWeek,
  hoursPerWeek,
  avgMinutes,
  clients,
});
const shares = (rows: Array<{ code: string; share: number; perSession: number; delta: number | null }>) =>
  Object.fromEntries(rows.map((r) => [r.code, [r.share, r.perSession, r.delta]]));

describe('one month (June 1 to 30; previous May 2 to 31 holds exactly 15)', () => {
  const p = all['1m'];
  it('counts, leaving out the supervision session and the one after today', () => {
    expect([p.from, p.to]).toEqual(['2026-06-01', '2026-06-30']);
    expect(p.counts).toEqual({ sessions: 7, usable: 6, usableClients: 3, labelled: 5, speech: 6, pendingLabels: 1 });
    expect(p.readiness).toEqual({ speech: { state: 'ready' }, dialogue: { state: 'ready' }, transitions: { state: 'locked', need: 8, now: 6 } });
  });
  it('work summary with weekly and monthly buckets', () => {
    const { weeks, months, ...whole } = p.work;
    expect(whole).toEqual(fig(7, 5.3, 1.8, 1.4, 46, 3));
    expect(weeks.map(({ from, to, partial, ...f }) => [from, to, partial, f])).toEqual([
      ['2026-06-01', '2026-06-07', false, fig(1, 1, 1, 1, 60, 1)],
      // 2,700 s over two sessions: 0.75 h → 0.8, 22.5 min → 22.
      ['2026-06-08', '2026-06-14', false, fig(2, 0.8, 2, 0.8, 22, 2)],
      ['2026-06-15', '2026-06-21', false, fig(1, 0.8, 1, 0.8, 45, 1)],
      ['2026-06-22', '2026-06-28', false, fig(2, 1.8, 2, 1.8, 55, 2)],
      ['2026-06-29', '2026-07-05', true, fig(1, 1, 1, 1, 60, 1)],
    ]);
    expect(months).toEqual([{ from: '2026-06-01', to: '2026-06-30', partial: false, ...fig(7, 5.3, 1.8, 1.4, 46, 3) }]);
  });
  it('previous period summary (span May 4 to 31: 3.75 → 3.8 a week)', () => {
    const prev = p.previous;
    expect(prev).not.toBeNull();
    const { weeks, months, ...whole } = prev!;
    expect(whole).toEqual(fig(15, 15, 3.8, 3.8, 60, 2));
    expect(weeks.map((w) => [w.from, w.partial, w.sessions])).toEqual([
      ['2026-04-27', true, 0],
      ['2026-05-04', false, 5],
      ['2026-05-11', false, 5],
      ['2026-05-18', false, 4],
      ['2026-05-25', false, 1],
    ]);
    expect(months.map((m) => [m.from, m.to, m.partial, m.sessions])).toEqual([
      ['2026-05-01', '2026-05-31', true, 15],
    ]);
  });
  it('speech band of six shares and no client with three sessions', () => {
    expect(p.speech).toEqual({ average: 39, band: { low: 27.5, high: 52.5 }, clients: [], more: [], less: [] });
  });
  it('dialogue shares, turns per session and deltas against May', () => {
    expect(p.dialogue.turns).toBe(90);
    expect(shares(p.dialogue.rows)).toEqual({
      o: [22, 4, -28],
      c: [18, 3, -32],
      r: [18, 3, 18],
      e: [16, 3, 16],
      a: [9, 2, 9],
      x: [18, 3, 18],
    });
    const ex = Object.fromEntries(p.dialogue.rows.map((r) => [r.code, r.examples.map((e) => `${e.sessionId}:${e.key}`)]));
    expect(ex).toEqual({ o: ['j1:dx:o:05:00', 'j2:dx:o:06:00'], c: [], r: ['j1:dx:r:07:00', 'j2:dx:s:08:00'], e: [], a: [], x: [] });
  });
  it('a hidden example gives way to the next one, still one per client', () => {
    const hidden = insightsFor(sessions, golden.today, rejectedFromMarks([{ sessionId: 'j1', exampleKey: 'dx:o:05:00' }]));
    expect(hidden['1m'].dialogue.rows[0].examples.map((e) => e.text)).toEqual(['oB1', 'oA2']);
  });
  it('per client dialogue: clients with two labelled sessions, by sessions; one example per session', () => {
    const byClient = p.dialogueByClient;
    expect(byClient.map((c) => c.clientId)).toEqual(['A', 'B']);
    expect(shares(byClient[0].rows)).toEqual({ o: [27, 4, null], c: [13, 2, null], r: [20, 3, null], e: [13, 2, null], a: [7, 1, null], x: [20, 3, null] });
    expect(byClient[0].rows[0].examples.map((e) => e.text)).toEqual(['oA1', 'oA2']);
    expect(shares(byClient[1].rows)).toEqual({ o: [30, 6, null], c: [10, 2, null], r: [20, 4, null], e: [10, 2, null], a: [5, 1, null], x: [25, 5, null] });
  });
  it('transitions: 8 pairs, 12.5 % rounds to 12; "other" examples skipped', () => {
    const t = p.transitions;
    expect(t.all.pairs).toBe(8);
    expect(Object.fromEntries(Object.entries(t.all.moves).map(([m, v]) => [m, v.share]))).toEqual({
      feeling: 50,
      body: 12,
      thought: 12,
      details: 12,
      plan: 12,
      explain: 0,
      switch: 0,
    });
    expect([t.themes.anxiety.pairs, t.themes.anxiety.moves.feeling.share, t.themes.anxiety.moves.thought.share]).toEqual([3, 67, 33]);
    expect([t.themes.sadness.moves.feeling.share, t.themes.sadness.moves.details.share, t.themes.closeness.pairs]).toEqual([50, 50, 0]);
    expect(t.examples.map((e) => `${e.sessionId}:${e.key}`)).toEqual(['j1:mc:anxiety:feeling:12:00', 'j2:mc:sadness:details:20:00']);
    expect(p.transitionsByClient).toEqual([]);
  });
});

describe('three months (April 1 to June 30; previous holds 8, so no comparison)', () => {
  const p = all['3m'];
  it('counts and readiness: transitions wait for labels', () => {
    expect(p.counts).toEqual({ sessions: 24, usable: 9, usableClients: 5, labelled: 7, speech: 9, pendingLabels: 2 });
    expect(p.readiness.transitions).toEqual({ state: 'pending', done: 7, total: 9 });
    expect(p.previous).toBeNull();
  });
  it('work summary', () => {
    const { weeks, months, ...whole } = p.work;
    expect(whole).toEqual(fig(24, 21.8, 2.1, 1.9, 55, 5));
    expect(weeks).toHaveLength(14);
    expect([weeks[0].from, weeks[0].to, weeks[0].partial, weeks[0].sessions]).toEqual(['2026-03-30', '2026-04-05', true, 0]);
    expect(months.map(({ from, to: _to, partial, ...f }) => [from, partial, f])).toEqual([
      // 14 sessions a fortnight apart: 2 / (11 / 7) = 1.27 → 1.3; 1.5 / (2 / 1.3) = 0.975 → 1.0.
      ['2026-04-01', false, fig(2, 1.5, 1.3, 1, 45, 2)],
      ['2026-05-01', false, fig(15, 15, 3.8, 3.8, 60, 2)],
      ['2026-06-01', false, fig(7, 5.3, 1.8, 1.4, 46, 3)],
    ]);
  });
  it('speech and dialogue', () => {
    expect([p.speech.band, p.speech.average]).toEqual([{ low: 27.5, high: 52.5 }, 38]);
    expect(p.dialogue.turns).toBe(104);
    expect(shares(p.dialogue.rows)).toEqual({ o: [27, 4, null], c: [21, 3, null], r: [15, 2, null], e: [13, 2, null], a: [8, 1, null], x: [15, 2, null] });
    expect(p.dialogueByClient.map((c) => c.clientId)).toEqual(['D', 'A', 'B']);
  });
});

describe('six months (December 31 to June 30)', () => {
  const p = all['6m'];
  it('counts, the first day included and the day before left out', () => {
    expect(p.from).toBe('2025-12-31');
    expect(p.counts).toEqual({ sessions: 32, usable: 16, usableClients: 7, labelled: 7, speech: 16, pendingLabels: 9 });
    expect(p.readiness).toEqual({ speech: { state: 'ready' }, dialogue: { state: 'ready' }, transitions: { state: 'pending', done: 7, total: 16 } });
    expect(p.previous).toBeNull();
  });
  it('work summary by month', () => {
    const { weeks, months, ...whole } = p.work;
    expect(whole).toEqual(fig(32, 28.6, 1.2, 1.1, 54, 7));
    expect(weeks).toHaveLength(27);
    expect(months.map(({ from, to: _to, partial, ...f }) => [from, partial, f])).toEqual([
      ['2025-12-01', true, fig(1, 0, 1, 0, 0, 1)],
      ['2026-01-01', false, fig(2, 2, 1.8, 1.8, 60, 2)],
      ['2026-02-01', false, fig(2, 2, 1.8, 1.8, 60, 2)],
      ['2026-03-01', false, fig(3, 2.8, 1.4, 1.3, 55, 3)],
      ['2026-04-01', false, fig(2, 1.5, 1.3, 1, 45, 2)],
      ['2026-05-01', false, fig(15, 15, 3.8, 3.8, 60, 2)],
      ['2026-06-01', false, fig(7, 5.3, 1.8, 1.4, 46, 3)],
    ]);
  });
  it('speech band of sixteen shares, chips above and below it', () => {
    const s = p.speech;
    expect([s.band, s.average]).toEqual([{ low: 21.25, high: 58.75 }, 39]);
    expect(Object.fromEntries(s.clients.map((c) => [c.clientId, c.mean]))).toEqual({ A: 45, F: 68, G: 12 });
    expect(s.clients.find((c) => c.clientId === 'A')?.sessions.map((x) => [x.date, x.share])).toEqual([
      ['2026-03-16', 45],
      ['2026-06-22', 50],
      ['2026-06-29', 40],
    ]);
    expect(s.more.map((c) => c.clientId)).toEqual(['F']);
    expect(s.less.map((c) => c.clientId)).toEqual(['G']);
  });
  it('dialogue is that of three months (no labels before April)', () => {
    expect(shares(p.dialogue.rows)).toEqual(shares(all['3m'].dialogue.rows));
  });
});

describe('view state', () => {
  it('default period, start state and re-reading while labels are pending', () => {
    expect(defaultPeriod(all)).toBe('1m');
    expect(startState(all)).toBeNull();
    expect(awaitingLabels(all)).toBe(true);
  });
  it('14 sessions in the previous period switch the comparison off', () => {
    const fewer = insightsFor(sessions.filter((s) => s.id !== 'p15'), golden.today)['1m'];
    expect(fewer.previous).toBeNull();
    expect(fewer.dialogue.rows.map((r) => r.delta)).toEqual([null, null, null, null, null, null]);
  });
});
