// Expansion of series into dated occurrences, and the per-day pieces of items that pass midnight.
import { type DateKey, addDays, dayNumber, daysInMonth, fromDayNumber, mondayOf, monthNumber, parseDateKey, weekdayIndex } from './dates';
import { type Occurrence, type Patch, type RepeatRule, type ScheduleData, type Series, occurrenceId } from './types';

const NON_NULL_KEYS = ['startMin', 'durationMin', 'clientName', 'status', 'mode'] as const;
const NULLABLE_KEYS = ['clientId', 'location', 'videoLink', 'price'] as const;

/** Applies a patch: some fields only when given a value, the others whenever named (null included). */
export function mergePatch<T extends Partial<Occurrence>>(base: T, patch: Patch | null | undefined): T {
  if (!patch) return base;
  const out: Record<string, unknown> = { ...base };
  for (const k of NON_NULL_KEYS) {
    const v = patch[k];
    if (v !== undefined && v !== null) out[k] = v;
  }
  for (const k of NULLABLE_KEYS) {
    if (Object.prototype.hasOwnProperty.call(patch, k)) out[k] = patch[k] ?? null;
  }
  return out as T;
}

/** Days between candidate dates of the walk. */
export function ruleStep(rule: RepeatRule): number {
  const every = Math.max(1, Math.floor(rule.every || 1));
  switch (rule.kind) {
    case 'weekly':
      return 7;
    case 'biweekly':
      return 14;
    case 'custom':
      if (rule.unit === 'day') return every;
      if (rule.unit === 'week' && (!rule.weekdays || rule.weekdays.length === 0)) return 7 * every;
      return 1;
    default:
      return 1;
  }
}

/** The occurrence index of a date in the series, or null when the date is not one of its days. */
export function matchIndex(series: Pick<Series, 'dateKey'>, rule: RepeatRule, key: DateKey): number | null {
  const diff = dayNumber(key) - dayNumber(series.dateKey);
  if (diff < 0) return null;
  const s = parseDateKey(series.dateKey)!;
  const d = parseDateKey(key)!;
  const months = monthNumber(key) - monthNumber(series.dateKey);
  const every = Math.max(1, Math.floor(rule.every || 1));
  switch (rule.kind) {
    case 'weekly':
      return diff % 7 === 0 ? diff / 7 : null;
    case 'biweekly':
      return diff % 14 === 0 ? diff / 14 : null;
    case 'monthly':
      return d.d === s.d && months >= 0 ? months : null;
    case 'yearly':
      return d.m === s.m && d.d === s.d ? d.y - s.y : null;
    case 'custom':
      switch (rule.unit) {
        case 'day':
          return diff % every === 0 ? diff / every : null;
        case 'week': {
          const days = rule.weekdays && rule.weekdays.length > 0 ? rule.weekdays : [weekdayIndex(series.dateKey)];
          if (!days.includes(weekdayIndex(key))) return null;
          const weeks = (dayNumber(mondayOf(key)) - dayNumber(mondayOf(series.dateKey))) / 7;
          return weeks >= 0 && weeks % every === 0 ? Math.floor(weeks / every) : null;
        }
        case 'month':
          return months % every === 0 && d.d === s.d ? months / every : null;
        case 'year':
          return (d.y - s.y) % every === 0 && d.m === s.m && d.d === s.d ? (d.y - s.y) / every : null;
        default:
          return null;
      }
    default:
      return null;
  }
}

function endAllows(rule: RepeatRule, index: number, key: DateKey): boolean {
  if (rule.end === 'after') return index < Math.max(1, Math.floor(Number(rule.count) || 0));
  if (rule.end === 'on') return !rule.untilDateKey || key <= rule.untilDateKey;
  return true;
}

function baseOccurrence(s: Series, key: DateKey): Occurrence {
  const recurring = s.recurrence !== null;
  return {
    instanceId: occurrenceId(s.id, key, recurring),
    seriesId: s.id,
    kind: s.kind,
    dateKey: key,
    startMin: s.startMin,
    durationMin: s.durationMin,
    clientId: s.clientId,
    clientName: s.clientName,
    status: s.status,
    mode: s.mode,
    location: s.location,
    videoLink: s.videoLink,
    price: s.price,
    recurring,
    recurrence: s.recurrence,
    sessionId: s.sessionId,
  };
}

/** Order within one day: by start, then by id so that equal starts keep a stable order. */
function byStart(a: Occurrence, b: Occurrence): number {
  if (a.startMin !== b.startMin) return a.startMin - b.startMin;
  return a.instanceId < b.instanceId ? -1 : a.instanceId > b.instanceId ? 1 : 0;
}

/**
 * The days in [first, last] a rule falls on, with their occurrence index (as matchIndex counts),
 * found without walking every day: month and year rules step by month, weekday rules by week.
 */
function ruleDays(s: Series, rule: RepeatRule, startN: number, first: number, last: number): Array<[number, number]> {
  const out: Array<[number, number]> = [];
  const every = Math.max(1, Math.floor(rule.every || 1));
  const start = parseDateKey(s.dateKey);
  const byMonth = rule.kind === 'monthly' || rule.kind === 'yearly' || (rule.kind === 'custom' && (rule.unit === 'month' || rule.unit === 'year'));
  if (start && byMonth) {
    const stepMonths = rule.kind === 'monthly' ? 1 : rule.kind === 'yearly' ? 12 : rule.unit === 'month' ? every : 12 * every;
    const from = parseDateKey(fromDayNumber(first))!;
    const m0 = start.y * 12 + (start.m - 1);
    let m = m0;
    const firstMonth = from.y * 12 + (from.m - 1);
    if (m < firstMonth) m += Math.floor((firstMonth - m) / stepMonths) * stepMonths;
    for (; ; m += stepMonths) {
      const y = Math.floor(m / 12);
      const mo = m - y * 12 + 1;
      const monthStart = Math.round(Date.UTC(y, mo - 1, 1) / 86_400_000);
      if (monthStart > last) break;
      const n = monthStart + start.d - 1;
      if (start.d <= daysInMonth(y, mo) && n >= first && n <= last) out.push([n, (m - m0) / stepMonths]);
    }
    return out;
  }
  if (rule.kind === 'custom' && rule.unit === 'week' && rule.weekdays && rule.weekdays.length > 0) {
    const days = [...new Set(rule.weekdays)].sort((a, b) => a - b);
    const monday0 = dayNumber(mondayOf(s.dateKey));
    let w = monday0 + Math.max(0, Math.floor((first - monday0) / (7 * every))) * 7 * every;
    for (; w <= last; w += 7 * every) {
      for (const d of days) {
        const n = w + d;
        if (n >= first && n <= last && n >= startN) out.push([n, (w - monday0) / (7 * every)]);
      }
    }
    return out;
  }
  const step = ruleStep(rule);
  if (step === 1) {
    // Rules without a fixed step: each day is checked.
    for (let n = first; n <= last; n += 1) {
      const i = matchIndex(s, rule, fromDayNumber(n));
      if (i !== null) out.push([n, i]);
    }
    return out;
  }
  for (let n = startN + Math.ceil((first - startN) / step) * step; n <= last; n += step) out.push([n, (n - startN) / step]);
  return out;
}

/** The occurrences dated in [from, to], ordered by date and start. */
export function expand(data: ScheduleData, from: DateKey, to: DateKey): Occurrence[] {
  const out: Occurrence[] = [];
  // Occurrences go into one bucket per day, so ordering them is a sort of each day's few items.
  const days = new Map<number, Occurrence[]>();
  const put = (n: number, o: Occurrence) => {
    const list = days.get(n);
    if (list) list.push(o);
    else days.set(n, [o]);
  };
  const hiddenSeries = new Set(data.hiddenSeriesIds);
  const hidden = new Set(data.instanceHidden);
  // Many series fall on the same days: each day's key is written once.
  const keys = new Map<number, DateKey>();
  const keyOf = (n: number): DateKey => {
    let k = keys.get(n);
    if (k === undefined) {
      k = fromDayNumber(n);
      keys.set(n, k);
    }
    return k;
  };
  const fromN = dayNumber(from);
  const toN = dayNumber(to);
  if (!(fromN <= toN)) return out;
  for (const s of data.appointments) {
    if (hiddenSeries.has(s.id)) continue;
    const startN = dayNumber(s.dateKey);
    if (Number.isNaN(startN)) continue;
    if (!s.recurrence) {
      if (startN >= fromN && startN <= toN && !hidden.has(s.id)) put(startN, mergePatch(baseOccurrence(s, s.dateKey), data.instanceOverrides[s.id]));
      continue;
    }
    const rule = s.recurrence;
    const splits = [...(data.seriesSplits[s.id] ?? [])].sort((a, b) => (a.fromDateKey < b.fromDateKey ? -1 : a.fromDateKey > b.fromDateKey ? 1 : 0));
    for (const [n, index] of ruleDays(s, rule, startN, Math.max(startN, fromN), toN)) {
      const key = keyOf(n);
      if (!endAllows(rule, index, key)) continue;
      const id = occurrenceId(s.id, key, true);
      if (hidden.has(id)) continue;
      let occ: Occurrence | null = baseOccurrence(s, key);
      for (const sp of splits) {
        if (sp.fromDateKey > key) break;
        if (sp.deleted) {
          occ = null;
          break;
        }
        occ = mergePatch(occ, sp.patch);
      }
      if (!occ) continue;
      put(n, mergePatch(occ, data.instanceOverrides[id]));
    }
  }
  for (const n of [...days.keys()].sort((a, b) => a - b)) {
    const list = days.get(n) as Occurrence[];
    if (list.length > 1) list.sort(byStart);
    for (const o of list) out.push(o);
  }
  return out;
}

/** One piece per day for an item that runs past midnight; others come back as they are. */
export function splitAcrossDays(occ: Occurrence): Occurrence[] {
  const end = occ.startMin + occ.durationMin;
  if (end <= 1440) return [occ];
  const pieces: Occurrence[] = [];
  for (let k = 0; end - 1440 * k > 0; k += 1) {
    const start = k === 0 ? occ.startMin : 0;
    const stop = Math.min(1440, end - 1440 * k);
    if (stop <= start) continue;
    pieces.push({
      ...occ,
      dateKey: addDays(occ.dateKey, k),
      startMin: start,
      durationMin: stop - start,
      blockSpan: {
        startDateKey: occ.dateKey,
        startMin: occ.startMin,
        durationMin: occ.durationMin,
        continuesBefore: k > 0,
        continuesAfter: end >= 1440 * (k + 1),
      },
    });
  }
  return pieces;
}
