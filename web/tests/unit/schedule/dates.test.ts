import { afterEach, describe, expect, it } from 'vitest';
import {
  WEEK_START_KEY,
  addDays,
  dayNumber,
  deviceTimeZone,
  fromDayNumber,
  gmtLabel,
  isoWeekNumber,
  localToInstant,
  parseDateKey,
  startOfWeek,
  todayKey,
  wallClock,
  weekStartsMonday,
  weekdayIndex,
  zoneOffsetMinutes,
} from '@/features/schedule/lib/dates';
import { formatRangeTitle, formatTimeOfDay, formatWeekdayShort } from '@/features/schedule/lib/format';
import { defaultCurrency } from '@/features/schedule/lib/currency';

afterEach(() => localStorage.clear());

describe('day numbers', () => {
  it('the device zone is the runtime zone (the matrix sets it per run)', () => {
    for (const t of [Date.UTC(2011, 11, 30, 12), Date.UTC(2026, 0, 1), Date.UTC(2026, 6, 1), Date.UTC(2026, 9, 4, 12)]) {
      expect(zoneOffsetMinutes(deviceTimeZone(), t)).toBe(0 - new Date(t).getTimezoneOffset() || 0);
    }
  });

  it.each([
    ['1970-01-01', 0, 3],
    ['2026-03-29', 20541, 6], // Berlin springs forward that night
    ['2026-10-25', 20751, 6],
    ['2024-02-29', 19782, 3],
    ['2011-12-30', 15338, 4], // a day Apia never had
    ['1969-12-31', -1, 2],
  ])('%s is day %i, weekday %i', (key, n, wd) => {
    expect(dayNumber(key)).toBe(n);
    expect(fromDayNumber(n)).toBe(key);
    expect(weekdayIndex(key)).toBe(wd);
  });

  it('adding days never drifts across a year of DST changes', () => {
    let k = '2026-01-01';
    for (let i = 0; i < 365; i += 1) k = addDays(k, 1);
    expect(k).toBe('2027-01-01');
    expect(addDays('2026-03-28', 2)).toBe('2026-03-30');
    expect(addDays('2024-03-01', -1)).toBe('2024-02-29');
  });

  it.each(['2026-02-29', '2026-13-01', '26-01-01', '2026-1-1', ''])('refuses %j', (k) => {
    expect(parseDateKey(k)).toBeNull();
    expect(Number.isNaN(dayNumber(k))).toBe(true);
  });

  it.each([
    ['2026-01-01', 1],
    ['2027-01-01', 53],
    ['2024-12-30', 1],
    ['2021-01-03', 53],
    ['2026-06-15', 25],
  ])('ISO week of %s is %i', (k, w) => expect(isoWeekNumber(k)).toBe(w));
});

describe('week start', () => {
  it.each([
    [null, 'en-US', false],
    [null, 'de-DE', true],
    [null, 'ru-RU', true],
    [null, 'pt-BR', false],
    ['true', 'en-US', true],
    ['false', 'de-DE', false],
    ['garbage', 'en-GB', true],
  ])('stored %j with %s: Monday first %s', (stored, tag, monday) => {
    if (stored !== null) localStorage.setItem(WEEK_START_KEY, stored);
    expect(weekStartsMonday(tag)).toBe(monday);
  });

  it('the first day of the week holding a date', () => {
    expect(startOfWeek('2026-03-29', true)).toBe('2026-03-23');
    expect(startOfWeek('2026-03-29', false)).toBe('2026-03-29');
    expect(startOfWeek('2026-03-28', false)).toBe('2026-03-22');
  });
});

describe('local time to instant', () => {
  const at = (y: number, mo: number, d: number, h: number, mi: number) => Date.UTC(y, mo - 1, d, h, mi);
  it.each([
    ['Europe/Berlin', '2026-07-01', 12 * 60, at(2026, 7, 1, 10, 0), 'plain summer time'],
    ['Europe/Berlin', '2026-03-29', 2 * 60 + 30, at(2026, 3, 29, 1, 30), 'gap: lands after it'],
    ['Europe/Berlin', '2026-10-25', 2 * 60 + 30, at(2026, 10, 25, 0, 30), 'overlap: the earlier'],
    ['Europe/Berlin', '2026-10-25', 3 * 60 + 30, at(2026, 10, 25, 2, 30), 'after the overlap'],
    ['America/Sao_Paulo', '2026-06-01', 9 * 60, at(2026, 6, 1, 12, 0), 'no DST any more'],
    ['America/Sao_Paulo', '2018-11-04', 30, at(2018, 11, 4, 3, 30), 'gap at midnight'],
    ['America/Sao_Paulo', '2019-02-16', 23 * 60 + 30, at(2019, 2, 17, 1, 30), 'overlap before midnight'],
    ['Asia/Kathmandu', '2026-01-01', 0, at(2025, 12, 31, 18, 15), 'quarter-hour offset'],
    ['Australia/Lord_Howe', '2026-10-04', 2 * 60 + 15, at(2026, 10, 3, 15, 45), 'half-hour gap'],
    ['Australia/Lord_Howe', '2026-04-05', 60 + 45, at(2026, 4, 4, 14, 45), 'half-hour overlap'],
    ['Pacific/Apia', '2011-12-30', 12 * 60, at(2011, 12, 30, 22, 0), 'a skipped day'],
    ['UTC', '2026-03-29', 150, at(2026, 3, 29, 2, 30), 'UTC'],
  ])('%s %s minute %i', (zone, key, minute, expected) => {
    const t = localToInstant(key, minute, zone);
    expect(t).toBe(expected);
  });

  it('round-trips every half hour of a year through wall clock in zones with odd offsets', () => {
    for (const zone of ['Australia/Lord_Howe', 'Asia/Kathmandu', 'Pacific/Apia', 'America/Sao_Paulo']) {
      for (let d = 0; d < 366; d += 7) {
        const key = addDays('2026-01-01', d);
        for (let m = 0; m < 1440; m += 30) {
          const t = localToInstant(key, m, zone);
          const w = wallClock(t, zone);
          const shift = (dayNumber(w.dateKey) - dayNumber(key)) * 1440 + w.minute - m;
          // Equal unless the wall time fell in a gap, which moves it forward by at most an hour.
          expect(shift >= 0 && shift <= 60).toBe(true);
        }
      }
    }
  });

  it.each([
    ['Asia/Kathmandu', Date.UTC(2026, 0, 1), 345, 'GMT+05:45'],
    ['America/Sao_Paulo', Date.UTC(2026, 0, 1), -180, 'GMT-03:00'],
    ['Australia/Lord_Howe', Date.UTC(2026, 0, 1), 660, 'GMT+11:00'],
    ['Australia/Lord_Howe', Date.UTC(2026, 6, 1), 630, 'GMT+10:30'],
    ['Pacific/Apia', Date.UTC(2026, 0, 1), 780, 'GMT+13:00'],
  ])('offset of %s', (zone, t, off, label) => {
    expect(zoneOffsetMinutes(zone, t)).toBe(off);
    expect(gmtLabel(off)).toBe(label);
  });

  it('today in a zone follows its wall clock, not the device', () => {
    const t = Date.UTC(2026, 0, 1, 11, 30);
    expect(todayKey(t, 'Pacific/Apia')).toBe('2026-01-02');
    expect(todayKey(t, 'America/Sao_Paulo')).toBe('2026-01-01');
    expect(todayKey(t, 'Not/AZone')).toBe('2026-01-01');
  });
});

describe('formatting', () => {
  it('shows the same calendar date in every device zone', () => {
    expect(formatWeekdayShort('2026-03-29', 'en-US')).toBe('Sun');
    expect(formatTimeOfDay(13 * 60 + 5, 'de-DE')).toBe('13:05');
    expect(formatTimeOfDay(13 * 60 + 5, 'en-US')).toMatch(/^1:05\sPM$/);
  });
  it.each([
    ['2026-03-02', '2026-03-08', '2 – March 8, 2026'],
    ['2026-03-30', '2026-04-05', 'March 30 – April 5, 2026'],
    ['2026-12-28', '2027-01-03', 'December 28, 2026 – January 3, 2027'],
  ])('range %s..%s', (a, b, text) => expect(formatRangeTitle(a, b, 'en-US')).toBe(text));
});

describe('default currency', () => {
  it.each([
    ['en', 'de-DE', 'USD'],
    ['ru', null, 'RUB'],
    ['fr', 'fr-CH', 'CHF'],
    ['de', 'de-AT', 'EUR'],
    ['uk', 'en_GB', 'GBP'],
    ['fr', null, 'EUR'],
  ])('%s with system %s: %s', (ui, sys, code) => expect(defaultCurrency(ui, sys)).toBe(code));
});

describe('zone picker', () => {
  it('leaves out the device zone, bare names and Etc/ zones; sorted by offset, then label', async () => {
    const { zoneEntries } = await import('@/features/schedule/lib/zones');
    const t = Date.UTC(2026, 0, 15);
    const list = zoneEntries('en-US', t, ['Europe/Berlin', 'Asia/Kathmandu', 'UTC', 'Etc/GMT+2', 'America/Sao_Paulo', 'Europe/Amsterdam', 'America/Argentina/Buenos_Aires'], 'Europe/Berlin');
    expect(list.map((e) => e.label)).toEqual([
      '(GMT-03:00) Buenos Aires',
      '(GMT-03:00) São Paulo',
      '(GMT+01:00) Amsterdam',
      '(GMT+05:45) Kathmandu',
    ]);
    expect(list[0].keywords).toContain('America Argentina Buenos Aires');
  });
});
