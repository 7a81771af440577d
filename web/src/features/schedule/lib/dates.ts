// Calendar dates as day numbers on the UTC calendar, so no daylight-saving change ever moves a day.
import { readLocal } from '@/lib/storage';

export type DateKey = string;

const DAY_MS = 86_400_000;
const KEY_RE = /^(\d{4})-(\d{2})-(\d{2})$/;

export function parseDateKey(key: string): { y: number; m: number; d: number } | null {
  const m = KEY_RE.exec(key);
  if (!m) return null;
  const y = Number(m[1]);
  const mo = Number(m[2]);
  const d = Number(m[3]);
  const t = Date.UTC(y, mo - 1, d);
  const back = new Date(t);
  if (back.getUTCFullYear() !== y || back.getUTCMonth() !== mo - 1 || back.getUTCDate() !== d) return null;
  return { y, m: mo, d };
}

export function isDateKey(key: unknown): key is DateKey {
  return typeof key === 'string' && parseDateKey(key) !== null;
}

export function makeDateKey(y: number, m: number, d: number): DateKey {
  return `${String(y).padStart(4, '0')}-${String(m).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
}

/** Days since 1970-01-01; NaN for a malformed key. */
export function dayNumber(key: DateKey): number {
  const p = parseDateKey(key);
  if (!p) return Number.NaN;
  return Math.round(Date.UTC(p.y, p.m - 1, p.d) / DAY_MS);
}

/** The date of a day number, by calendar arithmetic (it runs once per occurrence of every series). */
export function fromDayNumber(n: number): DateKey {
  // Days counted from 0000-03-01 in 400-year eras, so leap days fall at the end of each year.
  const z = n + 719_468;
  const era = Math.floor(z / 146_097);
  const doe = z - era * 146_097;
  const yoe = Math.floor((doe - Math.floor(doe / 1460) + Math.floor(doe / 36_524) - Math.floor(doe / 146_096)) / 365);
  const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
  const mp = Math.floor((5 * doy + 2) / 153);
  const d = doy - Math.floor((153 * mp + 2) / 5) + 1;
  const m = mp < 10 ? mp + 3 : mp - 9;
  const y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return makeDateKey(y, m, d);
}

export function addDays(key: DateKey, days: number): DateKey {
  return fromDayNumber(dayNumber(key) + days);
}

export function daysBetween(from: DateKey, to: DateKey): number {
  return dayNumber(to) - dayNumber(from);
}

/** Monday = 0 … Sunday = 6. */
export function weekdayIndex(key: DateKey): number {
  // 1970-01-01 was a Thursday (index 3).
  return (((dayNumber(key) + 3) % 7) + 7) % 7;
}

/** Months since year 0, for month differences. */
export function monthNumber(key: DateKey): number {
  const p = parseDateKey(key);
  return p ? p.y * 12 + (p.m - 1) : Number.NaN;
}

/** The Monday of the week holding the date. */
export function mondayOf(key: DateKey): DateKey {
  return addDays(key, -weekdayIndex(key));
}

export function startOfWeek(key: DateKey, mondayFirst: boolean): DateKey {
  if (mondayFirst) return mondayOf(key);
  return addDays(key, -((weekdayIndex(key) + 1) % 7));
}

export function isoWeekNumber(key: DateKey): number {
  const thursday = addDays(key, 3 - weekdayIndex(key));
  const year = parseDateKey(thursday)!.y;
  const jan4 = makeDateKey(year, 1, 4);
  return Math.floor(daysBetween(mondayOf(jan4), thursday) / 7) + 1;
}

export function daysInMonth(y: number, m: number): number {
  return new Date(Date.UTC(y, m, 0)).getUTCDate();
}

// --- week start -----------------------------------------------------------------------------------

export const WEEK_START_KEY = 'vantor:start-week-monday';
const SUNDAY_REGIONS = new Set(['US', 'CA', 'MX', 'JP', 'BR', 'PH', 'KR', 'TW', 'HK', 'IL', 'SA', 'AE', 'EG', 'ZA', 'AU']);

export function regionOf(tag: string | null | undefined): string | null {
  if (!tag) return null;
  try {
    const r = new Intl.Locale(tag).region;
    if (r) return r.toUpperCase();
  } catch {
    /* not a tag */
  }
  const part = tag.split(/[-_]/)[1];
  return part ? part.toUpperCase() : null;
}

function localeFirstDay(tag: string): number | null {
  try {
    const loc = new Intl.Locale(tag) as Intl.Locale & {
      getWeekInfo?: () => { firstDay: number };
      weekInfo?: { firstDay: number };
    };
    const info = typeof loc.getWeekInfo === 'function' ? loc.getWeekInfo() : loc.weekInfo;
    return info && typeof info.firstDay === 'number' ? info.firstDay : null;
  } catch {
    return null;
  }
}

/** Stored choice first, then the locale's week data, then the region table. */
export function weekStartsMonday(localeTag: string): boolean {
  const stored = readLocal(WEEK_START_KEY);
  if (stored === 'true') return true;
  if (stored === 'false') return false;
  const first = localeFirstDay(localeTag);
  if (first !== null) return first !== 7;
  const region = localeTag.split(/[-_]/)[1]?.toUpperCase();
  return !(region && SUNDAY_REGIONS.has(region));
}

// --- today and time zones --------------------------------------------------------------------------

export function deviceTimeZone(): string {
  try {
    const z = Intl.DateTimeFormat().resolvedOptions().timeZone;
    return z || 'UTC';
  } catch {
    return 'UTC';
  }
}

const partsFormatters = new Map<string, Intl.DateTimeFormat>();

function partsFormatter(zone: string): Intl.DateTimeFormat {
  let f = partsFormatters.get(zone);
  if (!f) {
    f = new Intl.DateTimeFormat('en-US', {
      timeZone: zone,
      hourCycle: 'h23',
      year: 'numeric',
      month: '2-digit',
      day: '2-digit',
      hour: '2-digit',
      minute: '2-digit',
      second: '2-digit',
    });
    partsFormatters.set(zone, f);
  }
  return f;
}

/** The wall-clock date and minute of an instant in a zone. */
export function wallClock(instantMs: number, zone: string): { dateKey: DateKey; minute: number; second: number } {
  const parts = Object.fromEntries(partsFormatter(zone).formatToParts(new Date(instantMs)).map((p) => [p.type, p.value]));
  const y = Number(parts.year);
  return {
    dateKey: makeDateKey(y, Number(parts.month), Number(parts.day)),
    minute: (Number(parts.hour) % 24) * 60 + Number(parts.minute),
    second: Number(parts.second),
  };
}

/** Offset of the zone at the instant in minutes east of UTC. */
export function zoneOffsetMinutes(zone: string, instantMs: number): number {
  try {
    const w = wallClock(instantMs, zone);
    const wallMs = dayNumber(w.dateKey) * DAY_MS + w.minute * 60_000 + w.second * 1000;
    const whole = Math.floor(instantMs / 1000) * 1000;
    return Math.round((wallMs - whole) / 60_000);
  } catch {
    return 0;
  }
}

export function gmtLabel(offsetMin: number): string {
  const sign = offsetMin < 0 ? '-' : '+';
  const a = Math.abs(offsetMin);
  return `GMT${sign}${String(Math.floor(a / 60)).padStart(2, '0')}:${String(a % 60).padStart(2, '0')}`;
}

/**
 * The instant of a local date and minute in a zone. A wall time that falls in a gap is read with
 * the offset before the gap (so it lands after the gap); one that occurs twice takes the earlier.
 */
export function localToInstant(key: DateKey, minute: number, zone: string): number {
  const wall = dayNumber(key) * DAY_MS + minute * 60_000;
  const candidates = new Set<number>();
  for (const probe of [wall - DAY_MS, wall, wall + DAY_MS]) candidates.add(zoneOffsetMinutes(zone, probe));
  const fits = [...candidates].map((o) => wall - o * 60_000).filter((t) => zoneOffsetMinutes(zone, t) * 60_000 === wall - t);
  if (fits.length > 0) return Math.min(...fits);
  const before = zoneOffsetMinutes(zone, wall - DAY_MS);
  return wall - before * 60_000;
}

/** Today's date key in a zone (the device's by default). */
export function todayKey(nowMs: number = Date.now(), zone: string = deviceTimeZone()): DateKey {
  try {
    return wallClock(nowMs, zone).dateKey;
  } catch {
    return wallClock(nowMs, 'UTC').dateKey;
  }
}

export function nowMinute(nowMs: number = Date.now(), zone: string = deviceTimeZone()): number {
  try {
    return wallClock(nowMs, zone).minute;
  } catch {
    return wallClock(nowMs, 'UTC').minute;
  }
}
