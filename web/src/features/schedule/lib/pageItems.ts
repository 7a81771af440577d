// What the schedule page shows: the expansion around today, booking requests as pending items,
// and the per-day pieces grouped by date.
import { type BookingRequest, bookingOccurrence } from '../api/bookingRequests';
import { type DateKey, addDays } from './dates';
import { expand, splitAcrossDays } from './recurrence';
import type { Occurrence, ScheduleData } from './types';

export const PAST_DAYS = 90;
export const FUTURE_DAYS = 180;

/** Future items of archived clients go; their past items and today's stay. */
export function pageOccurrences(data: ScheduleData, requests: BookingRequest[], today: DateKey, archived: ReadonlySet<string>): Occurrence[] {
  const shown = expand(data, addDays(today, -PAST_DAYS), addDays(today, FUTURE_DAYS)).filter(
    (o) => !(o.clientId && archived.has(o.clientId) && o.dateKey > today),
  );
  return [...shown, ...requests.map(bookingOccurrence)];
}

export function byDate(items: Occurrence[]): Map<DateKey, Occurrence[]> {
  const out = new Map<DateKey, Occurrence[]>();
  const put = (o: Occurrence) => {
    const list = out.get(o.dateKey);
    if (list) list.push(o);
    else out.set(o.dateKey, [o]);
  };
  for (const o of items) {
    if (o.startMin + o.durationMin <= 1440) put(o);
    else for (const piece of splitAcrossDays(o)) put(piece);
  }
  for (const list of out.values()) list.sort((a, b) => a.startMin - b.startMin || a.durationMin - b.durationMin);
  return out;
}

/** The schedule's navigation badge: pending items in the next 180 days plus requests, each once. */
export function pendingBadgeCount(data: ScheduleData, requests: BookingRequest[], today: DateKey): number {
  const pending = expand(data, today, addDays(today, FUTURE_DAYS)).filter((o) => o.status === 'pending' && !o.booking);
  return pending.length + requests.length;
}
