// When the recap offer goes out as a system notification instead (the therapist left the window):
// at most once a day, and never in the hour before or after a scheduled session.
import { addDays, expand, parseDateKey, type ScheduleData } from '@/features/schedule';
import { localToday } from '../skills/dates';

/** How far from a scheduled session the notification keeps away, on both sides. */
export const SESSION_LEAD_MS = 3_600_000;

export interface Span {
  start: number;
  end: number;
}

/** The client sessions of the schedule from yesterday to tomorrow (not declined), in device time. */
export function scheduledSpans(data: ScheduleData, now: number): Span[] {
  const today = localToday(now);
  const out: Span[] = [];
  for (const o of expand(data, addDays(today, -1), addDays(today, 1))) {
    if (o.kind !== 'appointment' || o.status === 'declined') continue;
    const day = parseDateKey(o.dateKey);
    if (!day) continue;
    const start = new Date(day.y, day.m - 1, day.d, 0, o.startMin).getTime();
    out.push({ start, end: start + Math.max(0, o.durationMin) * 60_000 });
  }
  return out;
}

/** Whether now lies within an hour before a session's start or after its end. */
export function nearSession(spans: readonly Span[], now: number): boolean {
  return spans.some((s) => now >= s.start - SESSION_LEAD_MS && now <= s.end + SESSION_LEAD_MS);
}
