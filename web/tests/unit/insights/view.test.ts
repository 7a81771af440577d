import { describe, expect, it } from 'vitest';
import {
  beforeNote,
  cellTint,
  change,
  chartMean,
  chartTop,
  episodeTexts,
  insightsFor,
  sessionStatFromRow,
  sessionStatsFromRows,
  speechBarWidth,
  transitionGrid,
  usualNote,
} from '@/features/insights';
import type { SessionStat } from '@/features/insights';
import golden from './golden.json';

describe('notes and chart rules', () => {
  it.each([
    [5, 'more'],
    [4, null],
    [-5, 'less'],
    [-4, null],
    [null, null],
  ] as const)('delta %s → %s', (delta, note) => {
    expect(beforeNote(delta)).toBe(note);
  });
  it('a client 8 points off the overall share, never for admin', () => {
    expect([usualNote('o', 30, 22), usualNote('o', 29, 22), usualNote('c', 10, 18), usualNote('x', 40, 18)]).toEqual(['more', null, 'less', null]);
  });
  it('changes, means over complete buckets, scales and widths', () => {
    expect(change(1.4, 1.2, 1)).toBe(0.2);
    expect(change(46, 46, 0)).toBe(0);
    const weeks = insightsFor(golden.sessions as SessionStat[], golden.today)['1m'].work.weeks;
    // The last week reaches past today, so it is left out: (1 + 2 + 1 + 2) / 4.
    expect(chartMean(weeks, 'sessions')).toBe(1.5);
    expect(chartMean(weeks.slice(4), 'sessions')).toBe(1);
    expect(chartTop([2, 4, 1])).toBeCloseTo(4.6);
    expect([speechBarWidth(30), speechBarWidth(90)]).toEqual([40, 100]);
    expect([cellTint(10, 10, 60), cellTint(60, 10, 60), cellTint(35, 10, 60), cellTint(5, 5, 5)]).toEqual([4, 90, 47, 4]);
  });
});

describe('transitions grid', () => {
  const pairs = (theme: string, moves: string[]) => moves.map((m) => [theme, m]);
  const row = (id: string, clientId: string, mv: unknown[]): SessionStat => ({
    id,
    clientId,
    date: '2026-06-20',
    createdAt: '',
    status: 'ready',
    skipReason: null,
    durationSeconds: 3000,
    stats: { dc: { o: 1 }, mv: mv as Array<['anxiety', 'feeling']> },
  });
  const t = insightsFor(
    [
      row('a', 'A', pairs('anxiety', ['feeling', 'feeling', 'feeling', 'feeling', 'thought', 'thought', 'details', 'plan', 'body', 'switch'])),
      row('b', 'A', pairs('shame', ['feeling', 'thought', 'plan', 'plan', 'body', 'explain'])),
    ],
    '2026-06-30',
  )['1m'].transitions;
  it('all clients: rows of 10 pairs and more, shares with the rest as "other"', () => {
    expect(transitionGrid(t, false)).toEqual([
      { theme: 'all', pairs: 16, counts: false, cells: { feeling: 31, thought: 19, details: 6, other: 44 } },
      { theme: 'anxiety', pairs: 10, counts: false, cells: { feeling: 40, thought: 20, details: 10, other: 30 } },
    ]);
  });
  it('one client: rows of 5 pairs and more, counts under 20 pairs', () => {
    expect(transitionGrid(t, true).map((r) => [r.theme, r.counts, r.cells])).toEqual([
      ['all', true, { feeling: 5, thought: 3, details: 1, other: 7 }],
      ['anxiety', true, { feeling: 4, thought: 2, details: 1, other: 3 }],
      ['shame', true, { feeling: 1, thought: 1, details: 0, other: 4 }],
    ]);
  });
});

describe('reading service rows', () => {
  const good = {
    session_id: 's1',
    status: 'ready',
    skip_reason: null,
    duration_seconds: 3000,
    stats: {
      sh: 41,
      dc: { o: 3, c: 'x', r: -1, e: 2 },
      dx: { o: { time: '1:00', text: 'How?' }, c: [{ time: '2:00' }, { time: '3:00', text: 'Yes?' }] },
      mv: [['anxiety', 'feeling'], ['joy', 'feeling'], ['shame', 'jump'], 'x'],
      mc: [{ theme: 'anxiety', move: 'feeling', time: '4:00', you: 'And now?' }, { theme: 'anxiety' }],
      rs: [1, 2],
    },
    sessions: { client_id: 'c1', session_date: '2026-06-20', created_at: '2026-06-20T10:00:00Z' },
  };
  it('keeps the valid members and drops the rest', () => {
    expect(sessionStatFromRow(good)).toEqual({
      id: 's1',
      clientId: 'c1',
      date: '2026-06-20',
      createdAt: '2026-06-20T10:00:00Z',
      status: 'ready',
      skipReason: null,
      durationSeconds: 3000,
      stats: {
        sh: 41,
        dc: { o: 3, e: 2 },
        dx: { o: [{ time: '1:00', text: 'How?' }], c: [{ time: '3:00', text: 'Yes?' }] },
        mv: [['anxiety', 'feeling']],
        mc: [{ theme: 'anxiety', move: 'feeling', time: '4:00', you: 'And now?' }],
        rs: [1, 2],
      },
    });
  });
  it('counts rows without a session or a valid date as unreadable', () => {
    const out = sessionStatsFromRows([
      good,
      { ...good, sessions: [{ ...good.sessions, session_date: '2026-02-30' }] },
      { ...good, session_id: 7 },
      { ...good, duration_seconds: null, stats: 'bad', sessions: [good.sessions] },
      null,
    ]);
    expect(out.unreadable).toBe(3);
    expect(out.sessions[1]).toMatchObject({ durationSeconds: 0, stats: null });
  });
});

describe('episode texts', () => {
  it('limits before, you and after to 160, 220 and 160 characters', () => {
    const long = Array.from({ length: 30 }, (_, i) => `Line ${i} of the talk goes on.`).join(' ');
    const out = episodeTexts({ before: long, you: long, after: long });
    expect([out.before.length <= 160, out.you.length <= 220, out.after.length <= 160]).toEqual([true, true, true]);
    expect(out.before.endsWith('Line 29 of the talk goes on.')).toBe(true);
    expect(out.after.startsWith('Line 0 of the talk goes on.')).toBe(true);
  });
});
