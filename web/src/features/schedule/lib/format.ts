// Date and time texts through cached formatters; dates are formatted on the UTC calendar.
import { type DateKey, dayNumber, parseDateKey } from './dates';

const cache = new Map<string, Intl.DateTimeFormat>();

export function dateFormatter(locale: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const id = `${locale}|${JSON.stringify(options)}`;
  let f = cache.get(id);
  if (!f) {
    try {
      f = new Intl.DateTimeFormat(locale, options);
    } catch {
      f = new Intl.DateTimeFormat('en-US', options);
    }
    cache.set(id, f);
  }
  return f;
}

const relCache = new Map<string, Intl.RelativeTimeFormat>();
export function relativeFormatter(locale: string, options: Intl.RelativeTimeFormatOptions = {}): Intl.RelativeTimeFormat {
  const id = `${locale}|${JSON.stringify(options)}`;
  let f = relCache.get(id);
  if (!f) {
    f = new Intl.RelativeTimeFormat(locale, options);
    relCache.set(id, f);
  }
  return f;
}

const utcDate = (key: DateKey) => new Date(dayNumber(key) * 86_400_000);

/** A minute of the day as hour and two-digit minute in the locale's clock. */
export function formatTimeOfDay(minute: number, locale: string): string {
  const m = ((minute % 1440) + 1440) % 1440;
  return dateFormatter(locale, { timeZone: 'UTC', hour: 'numeric', minute: '2-digit' }).format(new Date(m * 60_000));
}

export function formatWeekdayShort(key: DateKey, locale: string): string {
  return dateFormatter(locale, { timeZone: 'UTC', weekday: 'short' }).format(utcDate(key));
}

export function formatDayMonth(key: DateKey, locale: string, withYear = false): string {
  return dateFormatter(locale, {
    timeZone: 'UTC',
    weekday: 'long',
    day: 'numeric',
    month: 'long',
    ...(withYear ? { year: 'numeric' } : {}),
  }).format(utcDate(key));
}

export function formatMonthYear(key: DateKey, locale: string): string {
  return dateFormatter(locale, { timeZone: 'UTC', month: 'long', year: 'numeric' }).format(utcDate(key));
}

function dayMonth(key: DateKey, locale: string, year: boolean): string {
  return dateFormatter(locale, { timeZone: 'UTC', day: 'numeric', month: 'long', ...(year ? { year: 'numeric' } : {}) }).format(
    utcDate(key),
  );
}

/** "d – d month year" within a month, "d month – d month year" within a year, else both full dates. */
export function formatRangeTitle(from: DateKey, to: DateKey, locale: string): string {
  const a = parseDateKey(from);
  const b = parseDateKey(to);
  if (!a || !b) return '';
  if (a.y === b.y && a.m === b.m) return `${a.d} – ${dayMonth(to, locale, true)}`;
  if (a.y === b.y) return `${dayMonth(from, locale, false)} – ${dayMonth(to, locale, true)}`;
  return `${dayMonth(from, locale, true)} – ${dayMonth(to, locale, true)}`;
}
