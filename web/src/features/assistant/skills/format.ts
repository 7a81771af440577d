// How the skills' cards write appointments and dates.
import { parseDateKey, type DateKey } from '@/features/schedule';
import type { InterfaceLocale } from '../grammar/intents';
import { localeTag } from '../commands/dates';

const utc = (key: DateKey, minute = 0) => {
  const p = parseDateKey(key)!;
  return new Date(Date.UTC(p.y, p.m - 1, p.d, Math.floor(minute / 60), minute % 60));
};

/** Short weekday, day number, long month name, two-digit hour and minute. */
export function formatAppointment(key: DateKey, minute: number, locale: InterfaceLocale): string {
  return new Intl.DateTimeFormat(localeTag(locale), {
    timeZone: 'UTC',
    weekday: 'short',
    day: 'numeric',
    month: 'long',
    hour: '2-digit',
    minute: '2-digit',
    hourCycle: 'h23',
  }).format(utc(key, minute));
}

/** Day number and short month name, without a trailing dot. */
export function formatBareDate(key: DateKey, locale: InterfaceLocale): string {
  return new Intl.DateTimeFormat(localeTag(locale), { timeZone: 'UTC', day: 'numeric', month: 'short' }).format(utc(key)).replace(/\.$/u, '');
}

/** "05.03" and "18:00", as the fallback's suggested lines write them. */
export function twoDigitDate(key: DateKey): string {
  const p = parseDateKey(key)!;
  return `${String(p.d).padStart(2, '0')}.${String(p.m).padStart(2, '0')}`;
}

export function twoDigitTime(minute: number): string {
  return `${String(Math.floor(minute / 60)).padStart(2, '0')}:${String(minute % 60).padStart(2, '0')}`;
}
