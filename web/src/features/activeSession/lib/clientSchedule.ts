// The running session's place in the client's schedule: the end of the appointment held now, and the next one.
import type { SupabaseClient } from '@supabase/supabase-js';
import { addDays, expand, loadSchedule, parseDateKey, type DateKey, type Occurrence, type ScheduleData } from '@/features/schedule';
import { scheduleEndFor } from '@/features/recording';

const AHEAD_DAYS = 180;
// An appointment counts as held from ten minutes before its start; it is then no longer the "next" one.
const LEAD_MIN = 10;

const isClientAppointment = (o: Occurrence, clientId: string) =>
  o.kind === 'appointment' && o.clientId === clientId && o.status !== 'declined' && !o.booking;

/** The end (Unix ms) of the client's appointment held now, or null. */
export function currentAppointmentEnd(data: ScheduleData, clientId: string, today: DateKey, nowMs: number): number | null {
  const day = expand(data, today, today).map((o) => ({
    clientId: o.clientId,
    startMin: o.startMin,
    durationMin: o.durationMin,
    kind: o.kind,
    status: o.status,
    booking: !!o.booking,
  }));
  return scheduleEndFor(day, clientId, nowMs);
}

/** The client's earliest appointment that has not begun yet (within half a year), or null. */
export function nextAppointment(data: ScheduleData, clientId: string, today: DateKey, minute: number): Occurrence | null {
  const ahead = expand(data, today, addDays(today, AHEAD_DAYS)).filter(
    (o) => isClientAppointment(o, clientId) && (o.dateKey > today || o.startMin - LEAD_MIN > minute),
  );
  ahead.sort((a, b) => (a.dateKey < b.dateKey ? -1 : a.dateKey > b.dateKey ? 1 : a.startMin - b.startMin));
  return ahead[0] ?? null;
}

/** "<date>, <time>" of an appointment in the locale. */
export function appointmentLabel(o: Occurrence, locale: string): string {
  const d = parseDateKey(o.dateKey);
  if (!d) return '';
  const at = Date.UTC(d.y, d.m - 1, d.d, 0, o.startMin);
  const date = new Intl.DateTimeFormat(locale, { timeZone: 'UTC', weekday: 'short', day: 'numeric', month: 'short' }).format(at);
  const time = new Intl.DateTimeFormat(locale, { timeZone: 'UTC', hour: 'numeric', minute: '2-digit' }).format(at);
  return `${date}, ${time}`;
}

/** The signed-in therapist's schedule, or null when it cannot be read. */
export async function readSchedule(sb: SupabaseClient): Promise<ScheduleData | null> {
  const { data } = await sb.auth.getSession();
  const uid = data.session?.user.id;
  if (!uid) return null;
  return (await loadSchedule(sb, uid)).data;
}
