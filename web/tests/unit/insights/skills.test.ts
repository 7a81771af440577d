import { describe, expect, it } from 'vitest';
import {
  excerpt,
  insightsFor,
  previewSessions,
  previewSkillsSource,
  skillGroupsFor,
  skillsFromSwitch,
  skillsWithMinimumMet,
  statusOfTotals,
  timeLabel,
  totalsOf,
  weekChartTop,
  weekOpens,
  weeksOfPeriod,
} from '@/features/insights';
import { prng } from '@/features/insights/lib/preview';

describe('skills switch and groups', () => {
  it.each([
    [null, []],
    [false, []],
    [true, ['understanding']],
    [' ON ', ['understanding']],
    ['control', []],
    ['rupture-understanding', ['understanding', 'rupture']],
    ['all', 15],
    ['nonsense-body', ['body']],
  ])('%j', (value, expected) => {
    const out = skillsFromSwitch(value);
    if (typeof expected === 'number') expect(out).toHaveLength(expected);
    else expect(out).toEqual(expected);
  });
  it('rupture waits for 5 sessions; method groups only for the therapist’s methods', () => {
    expect(skillsWithMinimumMet(['rupture', 'body'], { rupture: 4 })).toEqual(['body']);
    expect(skillsWithMinimumMet(['rupture'], { rupture: 5 })).toEqual(['rupture']);
    expect(skillGroupsFor(['gestalt'], ['understanding', 'focus', 'body']).map((g) => [g.group, g.skills])).toEqual([
      ['common', ['understanding']],
      ['gestalt', ['body']],
    ]);
  });
});

describe('weeks and status', () => {
  const zero = { found: 0, analyzed: 0, analyzing: 0, error: 0, insufficient: 0, na: 0, error_final: 0, marked: 0 };
  it('a Wednesday-to-Tuesday period gives two partial weeks, zeros where no row came', () => {
    const weeks = weeksOfPeriod('2026-06-03', '2026-06-09', [{ ...zero, week_start: '2026-06-08', analyzed: 2, found: 1 }]);
    expect(weeks.map((w) => [w.weekStart, w.from, w.to, w.partial, w.analyzed])).toEqual([
      ['2026-06-01', '2026-06-03', '2026-06-07', true, 0],
      ['2026-06-08', '2026-06-08', '2026-06-09', true, 2],
    ]);
    expect(totalsOf(weeks).found).toBe(1);
  });
  const t = (over: Partial<ReturnType<typeof totalsOf>>) => ({ ...totalsOf([]), ...over });
  it.each([
    [t({}), 'common', { kind: 'insufficient' }],
    [t({ na: 4 }), 'cbt', { kind: 'na' }],
    [t({ analyzed: 3, found: 1 }), 'common', null],
    [t({ analyzed: 3 }), 'common', { kind: 'none', analyzed: 3 }],
    [t({ analyzing: 2 }), 'cbt', { kind: 'analyzing' }],
    [t({ error: 1 }), 'common', { kind: 'insufficient' }],
  ] as const)('%j in %s', (totals, group, status) => {
    expect(statusOfTotals(totals, group)).toEqual(status);
  });
  it.each([
    [0, '00:00'],
    [65, '01:05'],
    [3599, '59:59'],
    [3600, '1:00:00'],
    [3725, '1:02:05'],
  ])('time label of %d s is %s', (s, label) => {
    expect(timeLabel(s)).toBe(label);
  });
});

describe('excerpt', () => {
  const sentence = (i: number) => `Sentence number ${i} tells a little more about the week.`;
  it('drops a leading fragment, keeps whole sentences from the end and marks the cut', () => {
    const text = `and then it stopped. ${Array.from({ length: 12 }, (_, i) => sentence(i)).join(' ')}`;
    expect(text.length).toBeGreaterThan(600);
    const out = excerpt(text);
    expect(out.length).toBeLessThanOrEqual(200);
    expect(out.startsWith('…')).toBe(true);
    expect(out.endsWith(sentence(11))).toBe(true);
    expect(out).toBe(`…${[9, 10, 11].map(sentence).join(' ')}`);
  });
  it('keeps a short text whole, folding blanks', () => {
    expect(excerpt('  I   see.\n Tell me more. ')).toBe('I see. Tell me more.');
  });
  it('prefers sentences of two words and more; takes from the start when asked', () => {
    // The one-word first sentence is skipped, so the cut is marked in front.
    expect(excerpt('Yes. That was hard for me. Okay.')).toBe('…That was hard for me.');
    expect(excerpt('That was hard. Okay.')).toBe('That was hard.');
    expect(excerpt(`${sentence(1)} ${sentence(2)}`, 60, false)).toBe(sentence(1));
  });
  it('cuts one long sentence at a blank with an ellipsis', () => {
    const out = excerpt(`Ёлки ${'word '.repeat(60)}end.`, 50);
    expect(out).toBe(`Ёлки ${'word '.repeat(8)}word…`);
  });
});

describe('week chart', () => {
  const w = (over: Partial<ReturnType<typeof totalsOf>>) => ({ ...totalsOf([]), ...over });
  it('scales to the largest analysed + analysing + failed week and opens weeks with findings', () => {
    expect(weekChartTop([w({ analyzed: 3, error: 2 }), w({ analyzing: 4, found: 9 }), w({})])).toBe(5);
    expect([w({ analyzed: 2, found: 1 }), w({ analyzed: 2, marked: 1 }), w({ analyzed: 2 }), w({ found: 1 })].map(weekOpens)).toEqual([true, true, false, false]);
  });
});

describe('preview generator', () => {
  it('first step from 1597, worked by hand: 1597 × 0x85ebca6b + 0x9e3779b9 wraps to 237319992', () => {
    expect(prng(1597)()).toBe(237_319_992 / 2 ** 32);
  });
  it('matches the step done in exact integers, and stays in [0, 1)', () => {
    const M = 2n ** 32n;
    let s = 1597n;
    const next = prng(1597);
    for (let i = 0; i < 1000; i += 1) {
      s = (((s ^ (s >> 15n)) * 0x85ebca6bn) % M + 0x9e3779b9n) % M;
      const v = next();
      expect(v).toBe(Number(s) / 2 ** 32);
      expect(v >= 0 && v < 1).toBe(true);
    }
  });
});

describe('preview data', () => {
  const clients = Array.from({ length: 20 }, (_, i) => `client-${i}`);
  const now = new Date(2026, 5, 30, 12);
  it('is the same on every run for the same clients and day', () => {
    expect(previewSessions(clients, 'full', now)).toEqual(previewSessions(clients, 'full', now));
  });
  it('stays in its ranges', () => {
    const all = previewSessions(clients, 'full', now);
    expect(all.length).toBeGreaterThan(300);
    const used = new Set(all.map((s) => s.clientId));
    expect([...used].every((c) => clients.slice(0, 18).includes(c!))).toBe(true);
    for (const s of all) {
      const day = new Date(`${s.date}T00:00:00Z`).getUTCDay();
      expect(day === 0 || day === 6).toBe(false);
      expect(s.durationSeconds).toBeGreaterThanOrEqual(2700);
      expect(s.durationSeconds).toBeLessThanOrEqual(3600);
      expect(s.stats!.sh).toBeGreaterThanOrEqual(12);
      expect(s.stats!.sh).toBeLessThanOrEqual(70);
      expect(s.stats!.mv!.length).toBeGreaterThanOrEqual(6);
      expect(s.stats!.mv!.length).toBeLessThanOrEqual(15);
      expect(s.id).toMatch(/^preview-\d+-\d$/);
    }
    expect(all[0].date).toBe('2026-06-30');
    expect(all[all.length - 1].date >= '2025-07-06').toBe(true);
    expect(insightsFor(all, '2026-06-30')['1m'].readiness.transitions).toEqual({ state: 'ready' });
  });
  it('start and partial modes', () => {
    expect(previewSessions(clients, 'start', now)).toEqual(previewSessions(clients, 'full', now).slice(0, 3));
    const partial = previewSessions(clients, 'partial', now);
    expect(partial.length).toBeLessThanOrEqual(9);
    expect(partial.slice(0, 5).every((s) => s.status === 'pending_llm' && s.stats?.dc === undefined && s.stats?.sh !== undefined)).toBe(true);
    expect(partial.slice(5).every((s) => s.status === 'ready' && s.stats?.dc)).toBe(true);
  });
  it('skills source: na outside the client’s method, marks move a session from found to marked', () => {
    const sessions = previewSessions(clients, 'full', now);
    const source = previewSkillsSource(sessions, 'normal');
    const range = ['2026-04-01', '2026-06-30'] as const;
    const sum = (rows: ReturnType<typeof source.weeks>) => totalsOf(weeksOfPeriod(...range, rows));
    const before = sum(source.weeks('understanding', ...range));
    expect(before.na).toBe(0);
    expect(before.found).toBeGreaterThan(0);
    expect(sum(source.weeks('focus', ...range)).na).toBeGreaterThan(0);
    const episodes = source.episodes('understanding', ...range);
    const first = episodes.filter((e) => e.sessionId === episodes[0].sessionId);
    for (const e of first) source.mark(e.id, true);
    const after = sum(source.weeks('understanding', ...range));
    expect([after.found, after.marked]).toEqual([before.found - 1, before.marked + 1]);
    const states = sum(previewSkillsSource(sessions, 'states').weeks('understanding', '2025-07-01', '2026-06-30'));
    expect(states.analyzing).toBeGreaterThan(0);
    expect(states.error).toBeGreaterThan(0);
  });
});
