// Table rows of the service and the records the schedule keeps in memory.
import { isDateKey } from '../lib/dates';
import type { Patch, RepeatRule, ScheduleData, Series, Split } from '../lib/types';

export interface AppointmentRow {
  id: string;
  therapist_id: string;
  kind: string;
  client_id: string | null;
  client_name: string;
  date_key: string;
  start_min: number;
  duration_min: number;
  status: string;
  mode: string;
  location: string | null;
  video_link: string | null;
  price: number | null;
  recurrence: RepeatRule | null;
  time_zone: string;
  session_id: string | null;
  created_at: string;
  deleted_at?: string | null;
}

export interface SplitRow {
  id: string;
  appointment_id: string;
  therapist_id: string;
  from_date_key: string;
  deleted: boolean;
  patch: Patch | null;
  seq: number;
}

export interface OverrideRow {
  appointment_id: string;
  therapist_id: string;
  date_key: string;
  patch: Patch | null;
  hidden: boolean;
}

export function seriesToRow(s: Series, therapistId: string): AppointmentRow {
  return {
    id: s.id,
    therapist_id: therapistId,
    kind: s.kind,
    client_id: s.clientId,
    client_name: s.clientName,
    date_key: s.dateKey,
    start_min: s.startMin,
    duration_min: s.durationMin,
    status: s.status,
    mode: s.mode,
    location: s.location,
    video_link: s.videoLink,
    price: s.price,
    recurrence: s.recurrence,
    time_zone: s.timeZone,
    session_id: s.sessionId,
    created_at: new Date(s.createdAtMs).toISOString(),
  };
}

export function rowToSeries(r: AppointmentRow): Series | null {
  if (!r || typeof r.id !== 'string' || !isDateKey(r.date_key)) return null;
  const created = Date.parse(r.created_at);
  return {
    id: r.id,
    kind: r.kind === 'block' ? 'block' : 'appointment',
    clientId: r.client_id ?? null,
    clientName: r.client_name ?? '',
    dateKey: r.date_key,
    startMin: Number(r.start_min) || 0,
    durationMin: Number(r.duration_min) || 0,
    status: r.status === 'pending' || r.status === 'declined' ? r.status : 'confirmed',
    mode: r.mode === 'offline' ? 'offline' : 'online',
    location: r.location ?? null,
    videoLink: r.video_link ?? null,
    price: typeof r.price === 'number' ? r.price : r.price == null ? null : Number(r.price),
    recurrence: r.recurrence && typeof r.recurrence === 'object' ? r.recurrence : null,
    timeZone: r.time_zone || 'UTC',
    sessionId: r.session_id ?? null,
    createdAtMs: Number.isNaN(created) ? 0 : created,
  };
}

/** Rows as loaded (splits already in `seq` order) to the in-memory form. */
export function buildData(appointments: AppointmentRow[], splits: SplitRow[], overrides: OverrideRow[]): ScheduleData {
  const data: ScheduleData = { appointments: [], seriesSplits: {}, instanceOverrides: {}, instanceHidden: [], hiddenSeriesIds: [] };
  for (const r of appointments) {
    const s = rowToSeries(r);
    if (s) data.appointments.push(s);
  }
  for (const r of splits) {
    const sp: Split = { id: r.id, fromDateKey: r.from_date_key };
    if (r.deleted) sp.deleted = true;
    if (r.patch && typeof r.patch === 'object') sp.patch = r.patch;
    (data.seriesSplits[r.appointment_id] ??= []).push(sp);
  }
  for (const r of overrides) {
    const single = data.appointments.find((a) => a.id === r.appointment_id && !a.recurrence && a.dateKey === r.date_key);
    const id = single ? single.id : `${r.appointment_id}@${r.date_key}`;
    if (r.patch && typeof r.patch === 'object' && Object.keys(r.patch).length > 0) data.instanceOverrides[id] = r.patch;
    if (r.hidden) data.instanceHidden.push(id);
  }
  return data;
}
