// Durations, ages and dates of the admin console's Sessions tab.

const DASH = '—';

/**
 * A pipeline latency: under 10 s with one decimal ("4.2s"), else whole seconds, minutes and
 * seconds, or hours and minutes. Values are rounded before the unit is picked, so 9.96 s is "10s"
 * and 59.6 s is "1m".
 */
export function formatDuration(seconds: number | null | undefined): string {
  if (seconds === null || seconds === undefined || !Number.isFinite(seconds)) return DASH;
  const tenths = Math.round(seconds * 10) / 10;
  if (tenths < 10) return `${tenths.toFixed(1)}s`;
  const whole = Math.round(seconds);
  if (whole < 60) return `${whole}s`;
  if (whole < 3600) {
    const s = whole % 60;
    return s === 0 ? `${whole / 60}m` : `${Math.floor(whole / 60)}m ${s}s`;
  }
  const minutes = Math.round(whole / 60);
  const m = minutes % 60;
  const h = Math.floor(minutes / 60);
  return m === 0 ? `${h}h` : `${h}h ${m}m`;
}

/** How long a session has been waiting: 42s, 17m, 5h 3m, 2d 4h (elapsed time, truncated). */
export function formatAge(seconds: number | null | undefined): string {
  if (seconds === null || seconds === undefined || !Number.isFinite(seconds)) return DASH;
  const s = Math.floor(Math.max(0, seconds));
  if (s < 60) return `${s}s`;
  if (s < 3600) return `${Math.floor(s / 60)}m`;
  const pair = (big: number, bigUnit: string, small: number, smallUnit: string) =>
    small === 0 ? `${big}${bigUnit}` : `${big}${bigUnit} ${small}${smallUnit}`;
  if (s < 86_400) return pair(Math.floor(s / 3600), 'h', Math.floor((s % 3600) / 60), 'm');
  return pair(Math.floor(s / 86_400), 'd', Math.floor((s % 86_400) / 3600), 'h');
}

/** A date and time in the locale's form; "—" for a missing or invalid value. */
export function formatDateTime(value: string | null | undefined, locale?: string): string {
  if (!value) return DASH;
  const t = Date.parse(value);
  return Number.isNaN(t) ? DASH : new Date(t).toLocaleString(locale);
}
