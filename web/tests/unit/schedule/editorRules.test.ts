import { describe, expect, it } from 'vitest';
import { applyRule, formFromOccurrence, newForm, ruleFromForm, startCustom } from '@/features/schedule/lib/repeatForm';
import { dayInvalid, emailValid, hasErrors, nextRange, settingsErrors } from '@/features/schedule/lib/settingsValidation';
import { defaultSettings } from '@/features/schedule/lib/settings';
import type { RepeatRule } from '@/features/schedule/lib/types';
import { rule } from './fixtures';

describe('repeat form and rule', () => {
  const base = newForm('2026-03-04', 600, 50, [{ id: 'c1', name: 'Anna' }]);

  it('a new form has the documented defaults', () => {
    expect(base).toMatchObject({ kind: 'appointment', clientId: 'c1', mode: 'online', repeat: 'none', end: 'never', count: 8, untilDateKey: '2026-04-01', customEvery: 1, customUnit: 'week', customWeekdays: [], customCount: 8 });
    expect(ruleFromForm(base)).toBeNull();
  });

  it.each<[string, RepeatRule]>([
    ['weekly, never', rule({ kind: 'weekly', count: 8 })],
    ['every 2 weeks, after 5', rule({ kind: 'biweekly', end: 'after', count: 5 })],
    ['monthly, until a date', rule({ kind: 'monthly', end: 'on', count: 8, untilDateKey: '2026-09-01' })],
    ['yearly', rule({ kind: 'yearly', count: 8 })],
    ['custom every 3 days', rule({ kind: 'custom', every: 3, unit: 'day', count: 8 })],
    ['custom weeks on Mon and Thu, 4 times', rule({ kind: 'custom', every: 2, unit: 'week', weekdays: [0, 3], end: 'after', count: 4 })],
    ['custom every 2 months until', rule({ kind: 'custom', every: 2, unit: 'month', end: 'on', count: 8, untilDateKey: '2027-01-01' })],
    ['custom yearly', rule({ kind: 'custom', every: 1, unit: 'year', count: 8 })],
  ])('%s survives form and back', (_n, r) => {
    expect(ruleFromForm(applyRule(base, r))).toEqual(r);
  });

  it('weekdays are kept only for weeks, the end date only for "on"', () => {
    const f = { ...base, repeat: 'custom' as const, customUnit: 'day' as const, customWeekdays: [1, 2], customEnd: 'after' as const };
    expect(ruleFromForm(f)).toMatchObject({ weekdays: [], untilDateKey: null });
    expect(ruleFromForm({ ...base, repeat: 'weekly', end: 'after' })).toMatchObject({ untilDateKey: null, every: 1, unit: 'week' });
  });

  it('custom recurrence starts on the appointment’s weekday', () => {
    expect(startCustom(base).customWeekdays).toEqual([2]); // 2026-03-04 is a Wednesday
    expect(startCustom({ ...base, customWeekdays: [4] }).customWeekdays).toEqual([4]);
  });

  it('editing fills the form from the occurrence', () => {
    const f = formFromOccurrence(
      { instanceId: 's@2026-03-04', seriesId: 's', kind: 'appointment', dateKey: '2026-03-04', startMin: 540, durationMin: 90, clientId: 'c2', clientName: 'Lena', status: 'confirmed', mode: 'offline', location: 'Main st 1', videoLink: null, price: 80, recurring: true, recurrence: null, sessionId: null },
      rule({ kind: 'biweekly', end: 'after', count: 3 }),
    );
    expect(f).toMatchObject({ clientId: 'c2', startMin: 540, durationMin: 90, mode: 'offline', location: 'Main st 1', videoLink: '', price: '80', repeat: 'biweekly', end: 'after', count: 3 });
  });
});

describe('settings validation', () => {
  const day = (ranges: [number, number][], on = true) => ({ on, ranges: ranges.map(([startHour, endHour]) => ({ startHour, endHour })) });
  it.each([
    ['one good range', day([[9, 12]]), false],
    ['two separate ranges', day([[9, 12], [13, 18]]), false],
    ['touching ranges', day([[9, 12], [12, 18]]), false],
    ['on without ranges', day([]), true],
    ['off without ranges', day([], false), false],
    ['end before start', day([[12, 9]]), true],
    ['end equal to start', day([[9, 9]]), true],
    ['overlapping ranges, listed out of order', day([[13, 18], [9, 14]]), true],
    ['a day off with a broken range', day([[12, 9]], false), false],
  ])('%s', (_n, d, invalid) => {
    expect(dayInvalid(d)).toBe(invalid);
  });

  it.each([
    ['a@b.c', true],
    ['first.last@mail.example.org', true],
    ['a b@c.d', false],
    ['ab.c', false],
    ['a@bc', false],
    ['@b.c', false],
  ])('e-mail %s', (s, ok) => {
    expect(emailValid(s)).toBe(ok);
  });

  it('time off reversed, an invalid e-mail and a missing office address each block saving', () => {
    const s = defaultSettings();
    expect(hasErrors(settingsErrors(s))).toBe(false);
    expect(settingsErrors({ ...s, timeOff: [{ fromDateKey: '2026-03-05', toDateKey: '2026-03-04', label: 'x' }] }).timeOff).toEqual([true]);
    const booking = { ...s, acceptingRequests: true };
    expect(settingsErrors({ ...booking, clientContactEmail: 'nope' }).email).toBe(true);
    expect(settingsErrors({ ...booking, sessionFormats: 'both' }).office).toBe(true);
    expect(settingsErrors({ ...booking, sessionFormats: 'office', officeAddress: 'x'.repeat(301) }).office).toBe(true);
    expect(hasErrors(settingsErrors({ ...booking, sessionFormats: 'office', officeAddress: 'Main st 1' }))).toBe(false);
    // Online booking off: its fields are not checked.
    expect(hasErrors(settingsErrors({ ...s, clientContactEmail: 'nope', sessionFormats: 'both' }))).toBe(false);
  });

  it.each([
    [[], { startHour: 9, endHour: 12 }],
    [[{ startHour: 9, endHour: 13 }], { startHour: 14, endHour: 17 }],
    [[{ startHour: 18, endHour: 22 }], { startHour: 23, endHour: 24 }],
    [[{ startHour: 20, endHour: 24 }], { startHour: 23, endHour: 24 }],
  ])('"Add working hours" after %o', (ranges, next) => {
    expect(nextRange(ranges)).toEqual(next);
  });
});
