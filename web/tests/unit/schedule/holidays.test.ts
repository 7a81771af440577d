import { describe, expect, it } from 'vitest';
import { HolidaySet, dayStatus, holidayRegion, visibleWeekDays } from '@/features/schedule/lib/holidays';
import { defaultSettings } from '@/features/schedule/lib/settings';
import { expand } from '@/features/schedule/lib/recurrence';
import { data, series } from './fixtures';

describe('holidays', () => {
  it('public holidays of the region from the holiday data, the shown year and the next', async () => {
    const h = new HolidaySet(holidayRegion('de-DE'));
    let loads = 0;
    h.onLoaded(() => (loads += 1));
    await h.ensureAround('2026-04-01');
    expect(h.has('2026-04-03')).toBe(true); // Good Friday
    expect(h.has('2027-12-25')).toBe(true);
    expect(h.has('2026-04-04')).toBe(false);
    await h.ensureAround('2026-12-01');
    expect(loads).toBe(2);
  });

  it('loads run one after another, once per year; a failure or no region gives none', async () => {
    const log: string[] = [];
    const h = new HolidaySet('XX', async (_r, y) => {
      log.push(`start ${y}`);
      await new Promise((r) => setTimeout(r, 5));
      log.push(`end ${y}`);
      if (y === 2027) throw new Error('no data');
      return [`${y}-01-01`];
    });
    await Promise.all([h.ensureYears([2026, 2027]), h.ensureYears([2027, 2028])]);
    expect(log).toEqual(['start 2026', 'end 2026', 'start 2027', 'end 2027', 'start 2028', 'end 2028']);
    expect([h.has('2026-01-01'), h.has('2027-01-01'), h.has('2028-01-01')]).toEqual([true, false, true]);
    const none = new HolidaySet(holidayRegion('de'));
    await none.ensureAround('2026-01-01');
    expect(none.has('2026-01-01')).toBe(false);
  });

  it.each([
    ['de-AT', 'AT'],
    ['en_GB', 'GB'],
    ['fr', null],
    [null, null],
  ])('region of %j is %j', (tag, region) => expect(holidayRegion(tag)).toBe(region));
});

describe('working days', () => {
  const holidays = new HolidaySet('T', async () => ['2026-04-03']);

  it('time off, holidays (when blocked) and days off', async () => {
    await holidays.ensureYears([2026]);
    const s = { ...defaultSettings(), timeOff: [{ fromDateKey: '2026-04-06', toDateKey: '2026-04-07', label: 'Away' }] };
    expect(dayStatus('2026-04-02', s, holidays)).toEqual({ working: true, timeOffLabel: null });
    expect(dayStatus('2026-04-03', s, holidays)).toEqual({ working: false, timeOffLabel: null });
    expect(dayStatus('2026-04-03', { ...s, blockHolidays: false }, holidays)).toEqual({ working: true, timeOffLabel: null });
    expect(dayStatus('2026-04-04', s, holidays).working).toBe(false);
    expect(dayStatus('2026-04-07', s, holidays)).toEqual({ working: false, timeOffLabel: 'Away' });
  });

  it('a week view trims off days at both ends unless something is in them', async () => {
    await holidays.ensureYears([2026]);
    const s = defaultSettings();
    expect(visibleWeekDays('2026-03-29', s, holidays, [])).toEqual(['2026-03-30', '2026-03-31', '2026-04-01', '2026-04-02']);
    const sat = expand(data({ appointments: [series({ dateKey: '2026-04-04' })] }), '2026-03-29', '2026-04-04');
    expect(visibleWeekDays('2026-03-29', s, holidays, sat)).toHaveLength(6);
    const allOff = { ...s, days: s.days.map((d) => ({ ...d, on: false })) };
    expect(visibleWeekDays('2026-03-29', allOff, holidays, [])).toHaveLength(7);
  });
});
