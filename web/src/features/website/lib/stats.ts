// The website statistics report and the figures the Statistics tab draws from it.
import { weekdayIndex } from '@/features/schedule';

export type Period = 7 | 30 | 90;
export const PERIODS: readonly Period[] = [7, 30, 90];

export interface DayRow {
  day: string;
  views: number;
  visitors: number;
  requests: number;
  clients: number;
}
export interface Totals {
  views: number;
  visitors: number;
  bookingOpens: number;
  noSlots: number;
  messengers: number;
  requests: number;
  confirmed: number;
  clients: number;
  regular: number;
  expired: number;
}
export interface StatsReport {
  from: string;
  to: string;
  hasVisits: boolean;
  days: DayRow[];
  total: Totals;
  previous: { views: number; visitors: number; requests: number; clients: number };
  sources: { key: string; views: number; requests: number; clients: number }[];
  countries: { key: string; views: number }[];
  devices: { mobile: number; desktop: number };
  clicks: { key: string; count: number }[];
  hours: Record<string, number>;
  response: { avgHours: number | null; decided: number; promisedHours: number };
}

export const SOURCE_KEYS = ['telegram', 'instagram', 'whatsapp', 'facebook', 'vk', 'youtube', 'b17', 'google', 'yandex', 'bing', 'chatgpt', 'perplexity', 'direct', 'other'];
export const CLICK_KEYS = ['book', 'telegram', 'whatsapp', 'email', 'vcard', 'colleague', 'social', 'faq', 'post', 'diploma', 'map', 'project', 'video'];

type Obj = Record<string, unknown>;
const obj = (x: unknown): Obj => (typeof x === 'object' && x !== null && !Array.isArray(x) ? (x as Obj) : {});
const num = (x: unknown) => (typeof x === 'number' && Number.isFinite(x) ? x : 0);
const str = (x: unknown) => (typeof x === 'string' ? x : '');
const rows = (x: unknown) => (Array.isArray(x) ? x.map(obj) : []);
const pick = <K extends string>(o: Obj, keys: readonly K[]) => Object.fromEntries(keys.map((k) => [k, num(o[k])])) as Record<K, number>;

export const REPORT_SHAPE_ERROR = 'site stats: unexpected report shape';

/** The report as the tab uses it; throws when `from`, `to` or `days` are missing. Missing numbers are 0. */
export function parseReport(raw: unknown): StatsReport {
  const r = obj(raw);
  if (typeof r.from !== 'string' || typeof r.to !== 'string' || !Array.isArray(r.days)) throw new Error(REPORT_SHAPE_ERROR);
  const response = obj(r.response);
  const hours: Record<string, number> = {};
  for (const [k, v] of Object.entries(obj(r.hours))) if (/^[1-7][0-7]$/.test(k)) hours[k] = num(v);
  return {
    from: r.from,
    to: r.to,
    hasVisits: r.hasVisits === true,
    days: rows(r.days).map((d) => ({ day: str(d.day), ...pick(d, ['views', 'visitors', 'requests', 'clients']) })),
    total: pick(obj(r.total), ['views', 'visitors', 'bookingOpens', 'noSlots', 'messengers', 'requests', 'confirmed', 'clients', 'regular', 'expired']),
    previous: pick(obj(r.previous), ['views', 'visitors', 'requests', 'clients']),
    sources: rows(r.sources).map((s) => ({ key: str(s.key), ...pick(s, ['views', 'requests', 'clients']) })),
    countries: rows(r.countries).map((c) => ({ key: str(c.key), views: num(c.views) })),
    devices: pick(obj(r.devices), ['mobile', 'desktop']),
    clicks: rows(r.clicks).map((c) => ({ key: str(c.key), count: num(c.count) })),
    hours,
    response: {
      avgHours: typeof response.avgHours === 'number' && Number.isFinite(response.avgHours) ? response.avgHours : null,
      decided: num(response.decided),
      promisedHours: num(response.promisedHours),
    },
  };
}

export interface ChangeBadge {
  value: number;
  percent: boolean;
  /** "+12", "−3", "+25%", "0" */
  text: string;
  tone: 'up' | 'down' | 'flat';
}

/** The change against the previous period: a percentage for views with a non-zero base, else the difference. */
export function changeBadge(now: number, before: number, asPercent: boolean): ChangeBadge {
  const percent = asPercent && before > 0;
  const value = percent ? Math.round(((now - before) / before) * 100) : now - before;
  const sign = value > 0 ? '+' : value < 0 ? '\u2212' : '';
  return { value, percent, text: `${sign}${Math.abs(value)}${percent ? '%' : ''}`, tone: value > 0 ? 'up' : value < 0 ? 'down' : 'flat' };
}

export type Metric = 'views' | 'requests' | 'clients';

export interface Bucket {
  first: string;
  last: string;
  days: number;
  value: number;
  /** A week bucket with fewer than 7 days (drawn faded). */
  partial: boolean;
}
export interface Chart {
  unit: 'day' | 'week';
  buckets: Bucket[];
  average: number;
  /** The height the bars scale to. */
  top: number;
  /** Bars are labelled with single days (more than 8 buckets). */
  singleDayLabels: boolean;
}

/** A tile's chart: a bar a day for 7 days, else a bar per calendar week starting on Mondays. */
export function chartOf(days: readonly DayRow[], metric: Metric, period: Period): Chart {
  const buckets: Bucket[] = [];
  for (const d of days) {
    const last = buckets.at(-1);
    if (period !== 7 && last && weekdayIndex(d.day) !== 0) {
      last.last = d.day;
      last.days += 1;
      last.value += d[metric];
    } else buckets.push({ first: d.day, last: d.day, days: 1, value: d[metric], partial: false });
  }
  if (period !== 7) for (const b of buckets) b.partial = b.days < 7;
  const full = buckets.filter((b) => !b.partial);
  const counted = full.length > 0 ? full : buckets;
  const average = counted.length > 0 ? counted.reduce((s, b) => s + b.value, 0) / counted.length : 0;
  const top = 1.15 * Math.max(average, ...buckets.map((b) => b.value), 0);
  return { unit: period === 7 ? 'day' : 'week', buckets, average, top, singleDayLabels: buckets.length > 8 };
}

export interface FunnelStep {
  key: 'opened' | 'requested' | 'confirmed' | 'came' | 'regular';
  value: number;
  /** Share of the step before (the first: of views), in whole percent. */
  share: number;
  /** Bar width in percent of the first step. */
  width: number;
  worst: boolean;
}

/** "From visit to client", with the step where most people leave. */
export function funnel(total: Totals): FunnelStep[] {
  const values = [Math.max(total.bookingOpens, total.requests), total.requests, total.confirmed, total.clients, total.regular];
  const keys = ['opened', 'requested', 'confirmed', 'came', 'regular'] as const;
  const base = [total.views, ...values.slice(0, -1)];
  let worst = -1;
  let worstRatio = 1;
  for (let i = 1; i <= 3; i += 1) {
    if (base[i] <= 0) continue;
    const ratio = values[i] / base[i];
    if (ratio < worstRatio) {
      worst = i;
      worstRatio = ratio;
    }
  }
  return values.map((value, i) => ({
    key: keys[i],
    value,
    share: base[i] > 0 ? Math.round((value / base[i]) * 100) : 0,
    width: value > 0 && values[0] > 0 ? Math.max(2, (value / values[0]) * 100) : 0,
    worst: i === worst,
  }));
}

/** The reply time as the tab says it: minutes (at least 1) under an hour, else rounded hours. */
export function replyTime(avgHours: number): { unit: 'minutes' | 'hours'; value: number } {
  return avgHours < 1 ? { unit: 'minutes', value: Math.max(1, Math.round(avgHours * 60)) } : { unit: 'hours', value: Math.round(avgHours) };
}

/** Whether the average reply is slower than the site promises (no promise: never). */
export const replyLate = (r: StatsReport['response']) => r.avgHours !== null && r.promisedHours > 0 && r.avgHours > r.promisedHours;

/** Heat map level of a cell: 0 without views, else 1 to 5. */
export function heatLevel(views: number, max: number): number {
  if (views <= 0 || max <= 0) return 0;
  return Math.min(5, 1 + Math.floor((views / max) * 4.999));
}

/** The 7 × 8 heat map, Monday first, slots of three hours from 00:00. */
export function heatMap(hours: Record<string, number>): { views: number; level: number }[][] {
  const max = Math.max(0, ...Object.values(hours));
  return Array.from({ length: 7 }, (_, d) =>
    Array.from({ length: 8 }, (__, s) => {
      const views = hours[`${d + 1}${s}`] ?? 0;
      return { views, level: heatLevel(views, max) };
    }),
  );
}

export const phoneShare = (d: { mobile: number; desktop: number }) =>
  d.mobile + d.desktop > 0 ? Math.round((d.mobile / (d.mobile + d.desktop)) * 100) : 0;

/** Known sources with a bar of up to 80 px relative to the largest. */
export function sourceRows(sources: StatsReport['sources']) {
  const known = sources.filter((s) => SOURCE_KEYS.includes(s.key));
  const max = Math.max(0, ...known.map((s) => s.views));
  return known.map((s) => ({ ...s, bar: max > 0 ? (s.views / max) * 80 : 0 }));
}

/** Known taps with a count, as shares of the largest. */
export function clickRows(clicks: StatsReport['clicks']) {
  const shown = clicks.filter((c) => CLICK_KEYS.includes(c.key) && c.count > 0);
  const max = Math.max(0, ...shown.map((c) => c.count));
  return shown.map((c) => ({ ...c, share: c.count / max }));
}

/** Countries by views, "other" (empty key) last. */
export function countryRows(countries: StatsReport['countries']) {
  return [...countries].sort((a, b) => (a.key === '' ? 1 : 0) - (b.key === '' ? 1 : 0) || b.views - a.views);
}

/** The flag of a two-letter region code from regional-indicator symbols; empty otherwise. */
export function flagOf(code: string): string {
  if (!/^[A-Za-z]{2}$/.test(code)) return '';
  return String.fromCodePoint(...[...code.toUpperCase()].map((c) => 0x1f1e6 + c.charCodeAt(0) - 65));
}
