import { describe, expect, it } from 'vitest';
import { WheelStepper, calendarKey, stepCursor, swipeStep, newAppointmentDate, agendaStrip } from '@/features/schedule/lib/calendarNav';
import { defaultSettings } from '@/features/schedule/lib/settings';

const week = { view: 'week' as const, compact: false, narrow: false };

describe('steps', () => {
  it.each([
    ['month view goes to the first of the next month', { ...week, view: 'month' as const }, '2026-01-31', 1, '2026-02-01'],
    ['month view back across a year', { ...week, view: 'month' as const }, '2026-01-15', -1, '2025-12-01'],
    ['agenda one day', { ...week, view: 'agenda' as const }, '2026-03-01', -1, '2026-02-28'],
    ['week seven days', week, '2026-03-01', 1, '2026-03-08'],
    ['compact desktop one day', { ...week, compact: true }, '2026-03-01', 1, '2026-03-02'],
    ['compact narrow browser three days', { ...week, compact: true, narrow: true }, '2026-03-01', -1, '2026-02-26'],
  ])('%s', (_n, layout, from, dir, to) => {
    expect(stepCursor(from, dir as -1 | 1, layout)).toBe(to);
  });

  it('a new appointment lands on today in the shown week or month, else on the first day shown', () => {
    expect(newAppointmentDate('2026-03-04', '2026-03-03', week, ['2026-03-02', '2026-03-03'])).toBe('2026-03-03');
    expect(newAppointmentDate('2026-03-11', '2026-03-03', week, ['2026-03-09', '2026-03-10'])).toBe('2026-03-09');
    expect(newAppointmentDate('2026-04-20', '2026-03-03', { ...week, view: 'month' }, [])).toBe('2026-04-01');
    expect(newAppointmentDate('2026-03-20', '2026-03-03', { ...week, view: 'month' }, [])).toBe('2026-03-03');
    expect(newAppointmentDate('2026-03-20', '2026-03-03', { ...week, view: 'agenda' }, [])).toBe('2026-03-20');
  });

  it('the agenda strip keeps today and the cursor even on days off', () => {
    // Monday 2026-03-02 .. Sunday 2026-03-08; working Monday to Friday.
    expect(agendaStrip('2026-03-08', '2026-03-04', true, defaultSettings(), null, [])).toEqual([
      '2026-03-02', '2026-03-03', '2026-03-04', '2026-03-05', '2026-03-06', '2026-03-07', '2026-03-08',
    ]);
    expect(agendaStrip('2026-03-03', '2026-03-03', true, defaultSettings(), null, [])).toHaveLength(5);
  });
});

describe('keys', () => {
  const input = document.createElement('input');
  it.each([
    [{ key: 'ArrowLeft' }, false, 'prev'],
    [{ key: 'ArrowRight' }, false, 'next'],
    [{ key: 't' }, false, 'today'],
    [{ key: 'е', code: 'KeyT' }, false, 'today'],
    [{ key: 'ц', code: 'KeyW' }, false, 'week'],
    [{ key: 'M' }, false, 'month'],
    [{ key: 'n' }, false, 'new'],
    [{ key: 'h' }, false, 'hide'],
    [{ key: 'a', code: 'KeyQ' }, false, 'agenda'],
    [{ key: 't' }, true, null],
    [{ key: 't', ctrlKey: true }, false, null],
    [{ key: 't', metaKey: true }, false, null],
    [{ key: 'ArrowLeft', altKey: true }, false, null],
    [{ key: 't', target: input }, false, null],
    [{ key: 'x', code: 'KeyX' }, false, null],
  ])('%o (dialog open: %s) -> %s', (e, dialog, expected) => {
    expect(calendarKey(e, dialog)).toBe(expected);
  });
});

describe('wheel and swipe', () => {
  it('horizontal wheel deltas add up to a step, then rest 500 ms', () => {
    const w = new WheelStepper();
    expect(w.push(30, 0, 0)).toBe(0);
    expect(w.push(30, 0, 10)).toBe(0);
    expect(w.push(19, 0, 20)).toBe(0); // under 20: ignored
    expect(w.push(30, 5, 30)).toBe(1); // 90 > 80
    expect(w.push(100, 0, 400)).toBe(0); // resting
    expect(w.push(-50, 0, 531)).toBe(0);
    expect(w.push(-50, 0, 540)).toBe(-1);
  });
  it('mostly vertical gestures never step', () => {
    const w = new WheelStepper();
    for (let i = 0; i < 10; i += 1) expect(w.push(40, 40, i)).toBe(0);
  });
  it.each([
    [-60, 0, 1],
    [80, 20, -1],
    [59, 0, 0],
    [90, 61, 0],
    [-90, 60, 1],
  ])('swipe %d,%d -> %d', (dx, dy, step) => {
    expect(swipeStep(dx, dy)).toBe(step);
  });
});

describe('day numbers to dates', () => {
  it('agree with the platform calendar from 1600 to 2400, leap days included', async () => {
    const { fromDayNumber, dayNumber } = await import('@/features/schedule/lib/dates');
    for (let n = -135_000; n <= 157_000; n += 1) {
      const t = new Date(n * 86_400_000);
      const key = `${String(t.getUTCFullYear()).padStart(4, '0')}-${String(t.getUTCMonth() + 1).padStart(2, '0')}-${String(t.getUTCDate()).padStart(2, '0')}`;
      if (fromDayNumber(n) !== key) expect(fromDayNumber(n)).toBe(key);
    }
    expect(fromDayNumber(dayNumber('2000-02-29'))).toBe('2000-02-29');
    expect(fromDayNumber(dayNumber('2100-03-01') - 1)).toBe('2100-02-28');
  });
});
