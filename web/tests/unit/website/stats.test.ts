import { describe, expect, it } from 'vitest';
import { addDays } from '@/features/schedule';
import {
  REPORT_SHAPE_ERROR,
  changeBadge,
  chartOf,
  clickRows,
  countryRows,
  flagOf,
  funnel,
  heatLevel,
  heatMap,
  parseReport,
  phoneShare,
  replyLate,
  replyTime,
  sourceRows,
} from '@/features/website/lib/stats';

const days = (from: string, n: number, views: (i: number) => number) =>
  Array.from({ length: n }, (_, i) => ({ day: addDays(from, i), views: views(i), visitors: 0, requests: 0, clients: 0 }));

describe('parseReport', () => {
  it.each([null, {}, { from: '2026-01-01', to: '2026-01-07' }, { from: 1, to: '2026-01-07', days: [] }, { from: 'a', to: 'b', days: {} }])(
    'refuses %j',
    (raw) => {
      expect(() => parseReport(raw)).toThrow(REPORT_SHAPE_ERROR);
    },
  );

  it('defaults missing or non-numeric numbers to 0', () => {
    const r = parseReport({
      from: '2026-01-01',
      to: '2026-01-07',
      days: [{ day: '2026-01-01', views: '5', visitors: 2 }],
      total: { views: 10, requests: NaN },
      response: { avgHours: 'x', decided: 2 },
      hours: { '11': 3, '18': 9, '81': 1, x: 2 },
    });
    expect(r.days).toEqual([{ day: '2026-01-01', views: 0, visitors: 2, requests: 0, clients: 0 }]);
    expect(r.total.views).toBe(10);
    expect(r.total.requests).toBe(0);
    expect(r.previous).toEqual({ views: 0, visitors: 0, requests: 0, clients: 0 });
    expect(r.response).toEqual({ avgHours: null, decided: 2, promisedHours: 0 });
    expect(r.hours).toEqual({ '11': 3 });
  });
});

describe('changeBadge', () => {
  it.each([
    [12, 0, true, '+12', false, 'up'],
    [15, 10, true, '+50%', true, 'up'],
    [5, 10, true, '\u221250%', true, 'down'],
    [10, 10, true, '0%', true, 'flat'],
    [3, 5, false, '\u22122', false, 'down'],
    [7, 4, false, '+3', false, 'up'],
    [0, 0, true, '0', false, 'flat'],
    [1, 3, true, '\u221267%', true, 'down'],
  ])('now %i, before %i (percent %s) → %s', (now, before, asPercent, text, percent, tone) => {
    expect(changeBadge(now, before, asPercent)).toMatchObject({ text, percent, tone });
  });
});

describe('chartOf', () => {
  it('excludes the 5-day first week of a 30-day period starting on Wednesday from the average', () => {
    // 2026-12-02 is a Wednesday.
    const chart = chartOf(days('2026-12-02', 30, (i) => (i < 5 ? 100 : 1)), 'views', 30);
    expect(chart.unit).toBe('week');
    expect(chart.buckets.map((b) => [b.first, b.last, b.days, b.partial])).toEqual([
      ['2026-12-02', '2026-12-06', 5, true],
      ['2026-12-07', '2026-12-13', 7, false],
      ['2026-12-14', '2026-12-20', 7, false],
      ['2026-12-21', '2026-12-27', 7, false],
      ['2026-12-28', '2026-12-31', 4, true],
    ]);
    expect(chart.average).toBe(7);
    expect(chart.top).toBeCloseTo(1.15 * 500);
    expect(chart.singleDayLabels).toBe(false);
  });

  it('draws a bar a day for 7 days and averages over all of them', () => {
    const chart = chartOf(days('2026-12-02', 7, (i) => i), 'views', 7);
    expect(chart.unit).toBe('day');
    expect(chart.buckets.map((b) => b.value)).toEqual([0, 1, 2, 3, 4, 5, 6]);
    expect(chart.buckets.every((b) => !b.partial)).toBe(true);
    expect(chart.average).toBe(3);
    expect(chart.top).toBeCloseTo(6.9);
  });

  it('averages over every bucket when none is full and labels single days past 8 buckets', () => {
    const short = chartOf(days('2026-12-05', 4, () => 2), 'views', 30);
    expect(short.buckets.map((b) => b.days)).toEqual([2, 2]);
    expect(short.average).toBe(4);
    expect(chartOf(days('2026-09-03', 90, () => 1), 'views', 90).singleDayLabels).toBe(true);
  });
});

describe('funnel', () => {
  const total = { views: 200, visitors: 150, bookingOpens: 40, noSlots: 0, messengers: 0, requests: 20, confirmed: 15, clients: 5, regular: 2, expired: 0 };

  it('computes shares, bars and the worst step', () => {
    const steps = funnel(total);
    expect(steps.map((s) => [s.value, s.share, s.worst])).toEqual([
      [40, 20, false],
      [20, 50, false],
      [15, 75, false],
      [5, 33, true],
      [2, 40, false],
    ]);
    expect(steps.map((s) => s.width)).toEqual([100, 50, 37.5, 12.5, 5]);
  });

  it('opens booking at least as often as requests were sent, and draws tiny steps at 2%', () => {
    const steps = funnel({ ...total, views: 1000, bookingOpens: 0, requests: 500, confirmed: 5, clients: 0, regular: 0 });
    expect(steps[0].value).toBe(500);
    expect(steps[2].width).toBe(2);
    expect(steps[3].width).toBe(0);
  });

  it('never marks the step after a confirmed step of 0', () => {
    const steps = funnel({ ...total, confirmed: 0, clients: 0 });
    expect(steps.map((s) => s.worst)).toEqual([false, false, true, false, false]);
  });

  it('marks nothing when no step loses people, and shares are 0 on an empty base', () => {
    const steps = funnel({ ...total, views: 0, bookingOpens: 0, requests: 0, confirmed: 0, clients: 0, regular: 0 });
    expect(steps.every((s) => !s.worst && s.share === 0 && s.width === 0)).toBe(true);
    expect(funnel({ ...total, bookingOpens: 5, requests: 5, confirmed: 5, clients: 5 }).some((s) => s.worst)).toBe(false);
  });
});

describe('reply time, heat map and audience', () => {
  it.each([
    [0.001, 'minutes', 1],
    [0.5, 'minutes', 30],
    [0.999, 'minutes', 60],
    [1, 'hours', 1],
    [2.5, 'hours', 3],
    [26.4, 'hours', 26],
  ] as const)('%f h reads as %s %i', (h, unit, value) => {
    expect(replyTime(h)).toEqual({ unit, value });
  });

  it('warns only when the average exceeds a promise', () => {
    expect(replyLate({ avgHours: 5, decided: 1, promisedHours: 4 })).toBe(true);
    expect(replyLate({ avgHours: 4, decided: 1, promisedHours: 4 })).toBe(false);
    expect(replyLate({ avgHours: 50, decided: 1, promisedHours: 0 })).toBe(false);
    expect(replyLate({ avgHours: null, decided: 0, promisedHours: 4 })).toBe(false);
  });

  it.each([
    [0, 10, 0],
    [1, 10, 1],
    [3, 10, 2],
    [5, 10, 3],
    [9, 10, 5],
    [10, 10, 5],
  ])('heat level of %i of %i is %i', (v, max, want) => {
    expect(heatLevel(v, max)).toBe(want);
  });

  it('lays out the heat map Monday first in three-hour slots', () => {
    const map = heatMap({ '10': 4, '77': 2 });
    expect(map).toHaveLength(7);
    expect(map[0][0]).toEqual({ views: 4, level: 5 });
    expect(map[6][7]).toEqual({ views: 2, level: 3 });
    expect(map[3][3]).toEqual({ views: 0, level: 0 });
  });

  it('lists known sources and taps, countries by views with other last, and flags', () => {
    expect(sourceRows([{ key: 'google', views: 40, requests: 1, clients: 0 }, { key: 'myspace', views: 99, requests: 0, clients: 0 }, { key: 'direct', views: 10, requests: 0, clients: 0 }]).map((s) => [s.key, s.bar])).toEqual([
      ['google', 80],
      ['direct', 20],
    ]);
    expect(clickRows([{ key: 'book', count: 4 }, { key: 'faq', count: 0 }, { key: 'odd', count: 9 }, { key: 'map', count: 2 }])).toEqual([
      { key: 'book', count: 4, share: 1 },
      { key: 'map', count: 2, share: 0.5 },
    ]);
    expect(countryRows([{ key: '', views: 50 }, { key: 'DE', views: 5 }, { key: 'RU', views: 9 }]).map((c) => c.key)).toEqual(['RU', 'DE', '']);
    expect(flagOf('de')).toBe('🇩🇪');
    expect(flagOf('')).toBe('');
    expect(phoneShare({ mobile: 2, desktop: 1 })).toBe(67);
    expect(phoneShare({ mobile: 0, desktop: 0 })).toBe(0);
  });
});
