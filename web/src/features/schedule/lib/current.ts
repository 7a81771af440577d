// The appointment being held now: the client the recording should be for.
import type { DateKey } from './dates';
import { expand } from './recurrence';
import type { Occurrence, ScheduleData } from './types';

const LEAD_MIN = 10;

/** Today's candidates whose window (10 minutes before the start to the end) holds the minute. */
export function currentOccurrences(data: ScheduleData, today: DateKey, minute: number): Occurrence[] {
  const open = expand(data, today, today).filter(
    (o) =>
      o.kind === 'appointment' &&
      o.clientId !== null &&
      o.status !== 'declined' &&
      !o.booking &&
      minute >= o.startMin - LEAD_MIN &&
      minute < o.startMin + o.durationMin,
  );
  if (open.length === 0) return [];
  const best = Math.min(...open.map((o) => Math.abs(o.startMin - minute)));
  return open.filter((o) => Math.abs(o.startMin - minute) === best);
}

/** The client id of the current appointment when the nearest ones all belong to one client. */
export function currentClientId(data: ScheduleData, today: DateKey, minute: number): string | null {
  const near = currentOccurrences(data, today, minute);
  const ids = new Set(near.map((o) => o.clientId));
  return ids.size === 1 ? (near[0].clientId as string) : null;
}
