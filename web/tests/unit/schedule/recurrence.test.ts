import { describe, expect, it } from 'vitest';
import { addDays } from '@/features/schedule/lib/dates';
import { expand, matchIndex, splitAcrossDays } from '@/features/schedule/lib/recurrence';
import type { Occurrence, RepeatRule, ScheduleData, Series } from '@/features/schedule/lib/types';
import { currentClientId } from '@/features/schedule/lib/current';
import { normalizeSettings, defaultSettings } from '@/features/schedule/lib/settings';
import { data, prng, rule, series } from './fixtures';

const dates = (occ: Occurrence[]) => occ.map((o) => o.dateKey);

describe('expansion by rule', () => {
  it.each<[string, Partial<Series>, Partial<RepeatRule>, string, string, string[]]>([
    ['weekly', { dateKey: '2026-01-05' }, {}, '2026-01-01', '2026-01-31', ['2026-01-05', '2026-01-12', '2026-01-19', '2026-01-26']],
    ['biweekly', { dateKey: '2026-01-05' }, { kind: 'biweekly' }, '2026-01-10', '2026-02-28', ['2026-01-19', '2026-02-02', '2026-02-16']],
    ['monthly on the 31st skips short months', { dateKey: '2026-01-31' }, { kind: 'monthly' }, '2026-01-01', '2026-08-31', ['2026-01-31', '2026-03-31', '2026-05-31', '2026-07-31', '2026-08-31']],
    ['yearly on 29 February', { dateKey: '2024-02-29' }, { kind: 'yearly' }, '2024-01-01', '2032-12-31', ['2024-02-29', '2028-02-29', '2032-02-29']],
    ['every 3 days', { dateKey: '2026-01-01' }, { kind: 'custom', unit: 'day', every: 3 }, '2026-01-02', '2026-01-12', ['2026-01-04', '2026-01-07', '2026-01-10']],
    ['every 3 weeks, own weekday', { dateKey: '2026-01-07' }, { kind: 'custom', unit: 'week', every: 3 }, '2026-01-01', '2026-03-01', ['2026-01-07', '2026-01-28', '2026-02-18']],
    [
      'every 2 weeks on Monday and Thursday from a Thursday',
      { dateKey: '2026-01-08' },
      { kind: 'custom', unit: 'week', every: 2, weekdays: [0, 3] },
      '2026-01-01',
      '2026-02-08',
      ['2026-01-08', '2026-01-19', '2026-01-22', '2026-02-02', '2026-02-05'],
    ],
    ['every 2 months', { dateKey: '2026-01-15' }, { kind: 'custom', unit: 'month', every: 2 }, '2026-01-01', '2026-07-31', ['2026-01-15', '2026-03-15', '2026-05-15', '2026-07-15']],
    ['every 2 years on 29 February', { dateKey: '2024-02-29' }, { kind: 'custom', unit: 'year', every: 2 }, '2024-01-01', '2033-01-01', ['2024-02-29', '2028-02-29', '2032-02-29']],
    ['after 8, window starting later', { dateKey: '2026-01-05' }, { end: 'after', count: 8 }, '2026-02-01', '2026-04-30', ['2026-02-02', '2026-02-09', '2026-02-16', '2026-02-23']],
    ['after 0 still yields one', { dateKey: '2026-01-05' }, { end: 'after', count: 0 }, '2026-01-01', '2026-03-01', ['2026-01-05']],
    ['after 3 every 2 weeks on two days counts periods', { dateKey: '2026-01-05' }, { kind: 'custom', unit: 'week', every: 2, weekdays: [0, 2], end: 'after', count: 2 }, '2026-01-01', '2026-03-01', ['2026-01-05', '2026-01-07', '2026-01-19', '2026-01-21']],
    ['on an end date, inclusive', { dateKey: '2026-01-05' }, { end: 'on', untilDateKey: '2026-01-26' }, '2026-01-01', '2026-03-01', ['2026-01-05', '2026-01-12', '2026-01-19', '2026-01-26']],
    ['window before the start', { dateKey: '2026-01-05' }, {}, '2025-12-01', '2026-01-04', []],
  ])('%s', (_name, s, r, from, to, expected) => {
    const d = data({ appointments: [series({ ...s, recurrence: rule(r) })] });
    expect(dates(expand(d, from, to))).toEqual(expected);
  });

  it('a single appointment only on its date, with its override; hidden series are skipped', () => {
    const d = data({
      appointments: [series({ id: 'a', dateKey: '2026-01-10' }), series({ id: 'b', dateKey: '2026-01-11' })],
      instanceOverrides: { a: { startMin: 700 } },
      hiddenSeriesIds: ['b'],
    });
    const out = expand(d, '2026-01-01', '2026-01-31');
    expect(out.map((o) => [o.instanceId, o.startMin, o.recurring])).toEqual([['a', 700, false]]);
  });

  it('a change from week 3 on and a hidden week 5', () => {
    const id = 's1';
    const d = data({
      appointments: [series({ id, recurrence: rule() })],
      seriesSplits: { [id]: [{ id: 'p', fromDateKey: '2026-01-19', patch: { startMin: 600, clientName: 'Anna M.' } }] },
      instanceHidden: [`${id}@2026-02-02`],
    });
    const out = expand(d, '2026-01-01', '2026-02-16');
    expect(out.map((o) => [o.dateKey, o.startMin, o.clientName])).toEqual([
      ['2026-01-05', 540, 'Anna'],
      ['2026-01-12', 540, 'Anna'],
      ['2026-01-19', 600, 'Anna M.'],
      ['2026-01-26', 600, 'Anna M.'],
      ['2026-02-09', 600, 'Anna M.'],
      ['2026-02-16', 600, 'Anna M.'],
    ]);
    expect(out[0].instanceId).toBe('s1@2026-01-05');
  });

  it('splits apply in date order (load order on the same date), a deleting split ends the series, the override wins', () => {
    const d = data({
      appointments: [series({ recurrence: rule() })],
      seriesSplits: {
        s1: [
          { id: 'c', fromDateKey: '2026-02-09', deleted: true },
          { id: 'b', fromDateKey: '2026-01-19', patch: { durationMin: 90 } },
          { id: 'a', fromDateKey: '2026-01-12', patch: { durationMin: 80, startMin: 600 } },
          { id: 'b2', fromDateKey: '2026-01-19', patch: { durationMin: 100 } },
        ],
      },
      instanceOverrides: { 's1@2026-01-26': { durationMin: 30 } },
    });
    const out = expand(d, '2026-01-01', '2026-03-01');
    expect(out.map((o) => [o.dateKey, o.startMin, o.durationMin])).toEqual([
      ['2026-01-05', 540, 50],
      ['2026-01-12', 600, 80],
      ['2026-01-19', 600, 100],
      ['2026-01-26', 600, 30],
      ['2026-02-02', 600, 100],
    ]);
  });

  it.each([
    ['null clears a nullable field', { clientId: null, price: null }, { clientId: null, price: null, startMin: 540 }],
    ['an absent key keeps it', {}, { clientId: 'c1', price: 40, startMin: 540 }],
    ['null does not clear a required field', { startMin: null, clientName: null }, { clientId: 'c1', price: 40, startMin: 540 }],
    ['a value replaces', { price: 0, startMin: 0 }, { clientId: 'c1', price: 0, startMin: 0 }],
  ])('patch keys: %s', (_n, patch, expected) => {
    const d = data({ appointments: [series({ price: 40, recurrence: rule() })], seriesSplits: { s1: [{ id: 'x', fromDateKey: '2026-01-05', patch }] } });
    const [o] = expand(d, '2026-01-05', '2026-01-05');
    expect({ clientId: o.clientId, price: o.price, startMin: o.startMin }).toEqual(expected);
    expect(o.clientName).toBe('Anna');
  });
});

describe('multi-day pieces', () => {
  it('22:00 for 26 hours', () => {
    const [o] = expand(data({ appointments: [series({ kind: 'block', startMin: 1320, durationMin: 26 * 60 })] }), '2026-01-05', '2026-01-05');
    const pieces = splitAcrossDays(o);
    expect(pieces.map((p) => [p.dateKey, p.startMin, p.durationMin, p.blockSpan?.continuesBefore, p.blockSpan?.continuesAfter])).toEqual([
      ['2026-01-05', 1320, 120, false, true],
      ['2026-01-06', 0, 1440, true, true],
    ]);
    expect(pieces[1].blockSpan).toMatchObject({ startDateKey: '2026-01-05', startMin: 1320, durationMin: 1560 });
  });
  it('ends mid-day on the third day; an item within its day is left whole', () => {
    const [o] = expand(data({ appointments: [series({ kind: 'block', startMin: 600, durationMin: 2000 })] }), '2026-01-05', '2026-01-05');
    expect(splitAcrossDays(o).map((p) => [p.dateKey, p.startMin, p.durationMin, p.blockSpan?.continuesAfter])).toEqual([
      ['2026-01-05', 600, 840, true],
      ['2026-01-06', 0, 1160, false],
    ]);
    const [plain] = expand(data({ appointments: [series({ startMin: 1380, durationMin: 60 })] }), '2026-01-05', '2026-01-05');
    expect(splitAcrossDays(plain)).toEqual([plain]);
  });
});

describe('current appointment', () => {
  const d = data({
    appointments: [
      series({ id: 'a', clientId: 'c1', dateKey: '2026-01-05', startMin: 600, durationMin: 50 }),
      series({ id: 'b', clientId: 'c2', dateKey: '2026-01-05', startMin: 640, durationMin: 50 }),
      series({ id: 'blk', kind: 'block', clientId: null, dateKey: '2026-01-05', startMin: 500, durationMin: 300 }),
      series({ id: 'd', clientId: 'c3', dateKey: '2026-01-05', startMin: 800, durationMin: 50, status: 'declined' }),
      series({ id: 'w', clientId: 'c4', recurrence: rule(), dateKey: '2025-12-29', startMin: 900, durationMin: 60 }),
      series({ id: 'x', clientId: 'c5', dateKey: '2026-01-05', startMin: 900, durationMin: 30 }),
    ],
  });
  it.each([
    [589, null],
    [590, 'c1'],
    [625, 'c1'],
    [635, 'c2'], // both open, c2 starts nearer
    [620, 'c1'], // c2's window opens at 630
    [800, null],
    [905, null], // two clients start at 900, equally near
    [960, null],
  ])('minute %i: %s', (minute, expected) => {
    expect(currentClientId(d, '2026-01-05', minute)).toBe(expected);
  });
  it('the weekly series counts on its later dates', () => {
    const only = data({ appointments: [d.appointments[4]] });
    expect(currentClientId(only, '2026-01-12', 899)).toBe('c4');
    expect(currentClientId(only, '2026-01-13', 899)).toBeNull();
  });
});

describe('settings normalisation', () => {
  it.each([
    ['no row', null, {}],
    ['six days fall back', { days: defaultSettings().days.slice(0, 6) }, {}],
    ['seven days kept', { days: Array(7).fill({ on: true, ranges: [] }) }, { days: Array(7).fill({ on: true, ranges: [] }) }],
    ['bad format and types', { sessionFormats: 'phone', officeAddress: 4, timeOff: 'x', bufferMin: '20', blockHolidays: false }, { blockHolidays: false }],
    ['known values kept, unknown dropped', { sessionFormats: 'both', maxPerDay: 3, extra: 1 }, { sessionFormats: 'both', maxPerDay: 3 }],
  ])('%s', (_n, raw, changes) => {
    expect(normalizeSettings(raw)).toEqual({ ...defaultSettings(), ...changes });
  });
});

describe('properties', () => {
  const rules: RepeatRule[] = [
    rule(),
    rule({ kind: 'biweekly' }),
    rule({ kind: 'monthly' }),
    rule({ kind: 'yearly' }),
    rule({ kind: 'custom', unit: 'day', every: 4 }),
    rule({ kind: 'custom', unit: 'week', every: 2, weekdays: [1, 4, 6] }),
    rule({ kind: 'custom', unit: 'week', every: 3 }),
    rule({ kind: 'custom', unit: 'month', every: 5 }),
    rule({ kind: 'custom', unit: 'year', every: 1 }),
  ];

  function randomData(seed: number): ScheduleData {
    const r = prng(seed);
    const d = data();
    for (let i = 0; i < 6; i += 1) {
      const base = rules[r.int(0, rules.length - 1)];
      const end = r.pick(['never', 'after', 'on'] as const);
      const start = addDays('2024-01-01', r.int(0, 900));
      const rr: RepeatRule = { ...base, end, count: r.int(0, 20), untilDateKey: end === 'on' ? addDays(start, r.int(0, 500)) : null };
      const id = `s${i}`;
      d.appointments.push(series({ id, dateKey: start, startMin: r.int(0, 1380), recurrence: r.chance(0.85) ? rr : null }));
      const splits = [];
      for (let k = 0; k < r.int(0, 3); k += 1) {
        splits.push(
          r.chance(0.3)
            ? { id: `${id}-d${k}`, fromDateKey: addDays(start, r.int(0, 700)), deleted: true as const }
            : { id: `${id}-p${k}`, fromDateKey: addDays(start, r.int(0, 700)), patch: { startMin: r.int(0, 1380), clientId: r.chance(0.5) ? null : `c${k}` } },
        );
      }
      d.seriesSplits[id] = splits;
      const probe = expand(d, start, addDays(start, 400)).filter((o) => o.seriesId === id);
      for (const o of probe) {
        const roll = r.next();
        if (roll < 0.1) d.instanceHidden.push(o.instanceId);
        else if (roll < 0.2) d.instanceOverrides[o.instanceId] = { durationMin: r.int(10, 120) };
      }
    }
    return d;
  }

  it('expansion over two adjacent windows equals expansion over their union', () => {
    for (let seed = 1; seed <= 120; seed += 1) {
      const r = prng(seed * 7919);
      const d = randomData(seed);
      const a = addDays('2024-01-01', r.int(0, 1200));
      const b = addDays(a, r.int(0, 200));
      const c = addDays(b, r.int(1, 200));
      const whole = expand(d, a, c);
      const parts = [...expand(d, a, b), ...expand(d, addDays(b, 1), c)];
      expect(parts, `seed ${seed}`).toEqual(whole);
    }
  });

  it('finds the same days as a day-by-day walk over every rule', () => {
    for (let seed = 1; seed <= 80; seed += 1) {
      const r = prng(seed * 104729);
      const base = rules[seed % rules.length];
      const end = r.pick(['never', 'after', 'on'] as const);
      const start = addDays('2024-01-29', r.int(0, 700));
      const rr: RepeatRule = { ...base, end, count: r.int(1, 30), untilDateKey: end === 'on' ? addDays(start, r.int(0, 600)) : null };
      const s = series({ id: 'w', dateKey: start, recurrence: rr });
      const from = addDays(start, r.int(-60, 400));
      const to = addDays(from, r.int(0, 400));
      const walked: string[] = [];
      for (let k = from; k <= to; k = addDays(k, 1)) {
        const i = matchIndex(s, rr, k);
        if (i === null) continue;
        if (end === 'after' && i >= (rr.count ?? 0)) continue;
        if (end === 'on' && k > (rr.untilDateKey as string)) continue;
        walked.push(k);
      }
      expect(expand(data({ appointments: [s] }), from, to).map((o) => o.dateKey), `seed ${seed} ${JSON.stringify(rr)} ${start}`).toEqual(walked);
    }
  });
});
