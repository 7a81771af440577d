// Where the calendar looks: the visible days, steps back and forth, and the keys, wheel and swipes
// that move it.
import { type DateKey, addDays, daysInMonth, parseDateKey, makeDateKey, startOfWeek } from './dates';
import { type HolidaySet, visibleWeekDays } from './holidays';
import type { ScheduleSettings } from './settings';
import type { Occurrence } from './types';
import type { ScheduleView } from './prefs';

export interface Layout {
  view: ScheduleView;
  /** The page is narrower than 640 px: the week shows a few days from the cursor. */
  compact: boolean;
  /** A narrow browser window (not the desktop program). */
  narrow: boolean;
}

export const compactDayCount = (l: Layout) => (l.narrow ? 3 : 1);

export function firstOfMonth(key: DateKey): DateKey {
  const p = parseDateKey(key);
  return p ? makeDateKey(p.y, p.m, 1) : key;
}

export function addMonths(key: DateKey, n: number): DateKey {
  const p = parseDateKey(key);
  if (!p) return key;
  const idx = p.y * 12 + (p.m - 1) + n;
  const y = Math.floor(idx / 12);
  const m = idx - y * 12 + 1;
  return makeDateKey(y, m, Math.min(p.d, daysInMonth(y, m)));
}

/** The cursor after one step back (-1) or forward (1). */
export function stepCursor(cursor: DateKey, dir: -1 | 1, l: Layout): DateKey {
  if (l.view === 'month') return firstOfMonth(addMonths(firstOfMonth(cursor), dir));
  if (l.view === 'agenda') return addDays(cursor, dir);
  if (l.compact) return addDays(cursor, dir * compactDayCount(l));
  return addDays(cursor, dir * 7);
}

/** The week's days trimmed to working days and days with items; compact layouts show days from the cursor. */
export function visibleDays(
  cursor: DateKey,
  l: Layout,
  mondayFirst: boolean,
  settings: ScheduleSettings,
  holidays: HolidaySet | null,
  items: Occurrence[],
): DateKey[] {
  if (l.compact) return Array.from({ length: compactDayCount(l) }, (_, i) => addDays(cursor, i));
  return visibleWeekDays(startOfWeek(cursor, mondayFirst), settings, holidays, items);
}

/** The agenda's day strip: the trimmed week, always with the cursor and today. */
export function agendaStrip(cursor: DateKey, today: DateKey, mondayFirst: boolean, settings: ScheduleSettings, holidays: HolidaySet | null, items: Occurrence[]): DateKey[] {
  const weekStart = startOfWeek(cursor, mondayFirst);
  const days = visibleWeekDays(weekStart, settings, holidays, items);
  const all = Array.from({ length: 7 }, (_, i) => addDays(weekStart, i));
  const must = [cursor, today].filter((k) => all.includes(k));
  const lo = Math.min(...[days[0], ...must].map((k) => all.indexOf(k)));
  const hi = Math.max(...[days[days.length - 1], ...must].map((k) => all.indexOf(k)));
  return all.slice(lo, hi + 1);
}

/** The date a new appointment starts on when no slot was picked. */
export function newAppointmentDate(cursor: DateKey, today: DateKey, l: Layout, days: DateKey[]): DateKey {
  if (l.view === 'agenda' || (l.view === 'week' && l.compact)) return cursor;
  if (l.view === 'month') return firstOfMonth(cursor) === firstOfMonth(today) ? today : firstOfMonth(cursor);
  return days.includes(today) ? today : (days[0] ?? cursor);
}

// --- keys ------------------------------------------------------------------------------------------

export type CalendarKey = 'prev' | 'next' | 'today' | 'agenda' | 'week' | 'month' | 'new' | 'hide';

const BY_CODE: Record<string, CalendarKey> = {
  ArrowLeft: 'prev',
  ArrowRight: 'next',
  KeyT: 'today',
  KeyA: 'agenda',
  KeyW: 'week',
  KeyM: 'month',
  KeyN: 'new',
  KeyH: 'hide',
};
const BY_KEY: Record<string, CalendarKey> = { t: 'today', a: 'agenda', w: 'week', m: 'month', n: 'new', h: 'hide' };

export interface KeyLike {
  key: string;
  code?: string;
  metaKey?: boolean;
  ctrlKey?: boolean;
  altKey?: boolean;
  target?: EventTarget | null;
}

function isEditable(target: EventTarget | null | undefined): boolean {
  if (!target || typeof (target as Element).closest !== 'function') return false;
  const el = target as HTMLElement;
  return !!el.closest('input, select, textarea, [contenteditable=""], [contenteditable="true"]') || el.isContentEditable === true;
}

/** The calendar command of a key press; none while a dialog is open, in text fields or with modifiers. */
export function calendarKey(e: KeyLike, dialogOpen: boolean): CalendarKey | null {
  if (dialogOpen || e.metaKey || e.ctrlKey || e.altKey || isEditable(e.target)) return null;
  return BY_KEY[e.key.toLowerCase()] ?? (e.key === 'ArrowLeft' || e.key === 'ArrowRight' ? BY_CODE[e.key] : null) ?? (e.code ? (BY_CODE[e.code] ?? null) : null);
}

// --- wheel and swipe -------------------------------------------------------------------------------

export const WHEEL_MIN = 20;
export const WHEEL_STEP = 80;
export const WHEEL_PAUSE_MS = 500;

/** Horizontal wheel gestures add up; past the threshold they make one step, then rest a while. */
export class WheelStepper {
  private sum = 0;
  private restUntil = 0;

  push(dx: number, dy: number, nowMs: number): -1 | 0 | 1 {
    if (nowMs < this.restUntil) return 0;
    if (Math.abs(dx) < WHEEL_MIN || Math.abs(dx) <= Math.abs(dy)) return 0;
    this.sum += dx;
    if (Math.abs(this.sum) <= WHEEL_STEP) return 0;
    const dir = this.sum > 0 ? 1 : -1;
    this.sum = 0;
    this.restUntil = nowMs + WHEEL_PAUSE_MS;
    return dir;
  }
}

export const SWIPE_MIN = 60;
export const SWIPE_RATIO = 1.5;

/** A finished one-finger swipe: left steps forward, right steps back. */
export function swipeStep(dx: number, dy: number): -1 | 0 | 1 {
  if (Math.abs(dx) < SWIPE_MIN || Math.abs(dx) < SWIPE_RATIO * Math.abs(dy)) return 0;
  return dx < 0 ? 1 : -1;
}
