// Clients' booking requests from the public booking page: the pending ones, matched to existing
// clients by e-mail, shown in the calendar and checked against what is already booked.
import type { SupabaseClient } from '@supabase/supabase-js';
import { type DateKey, addDays, deviceTimeZone, localToInstant, wallClock } from '../lib/dates';
import { expand } from '../lib/recurrence';
import type { Occurrence, ScheduleData } from '../lib/types';

export const PHOTO_BUCKET = 'booking-photos';
export const PHOTO_URL_SECONDS = 43_200;

export interface ExistingClient {
  id: string;
  name: string;
  archived: boolean;
}

export interface BookingRequest {
  id: string;
  status: string;
  startsAtMs: number;
  durationMin: number;
  therapistTimeZone: string;
  clientName: string;
  clientEmail: string;
  clientNote: string;
  clientPhotoPath: string | null;
  photoUrl: string | null;
  platform: string;
  location: string | null;
  existingClient: ExistingClient | null;
}

export interface BookingConflict {
  kind: 'appointment' | 'block';
  clientName: string | null;
  startMs: number;
  endMs: number;
}

interface RequestRow {
  id: string;
  status?: string | null;
  starts_at?: string | null;
  duration_min?: number | null;
  therapist_time_zone?: string | null;
  client_name?: string | null;
  client_email?: string | null;
  client_note?: string | null;
  client_photo_path?: string | null;
  platform?: string | null;
  location?: string | null;
}

interface ClientRow {
  id: string;
  display_name?: string | null;
  email?: string | null;
  archived_at?: string | null;
  created_at?: string | null;
}

const normEmail = (e: string | null | undefined) => (e ?? '').trim().toLowerCase();
const timeOf = (iso: string | null | undefined) => (iso ? Date.parse(iso) : NaN);

/** Of several clients with one address: an active one, else the one archived first, else the oldest. */
function better(a: ClientRow, b: ClientRow): ClientRow {
  const aArch = !!a.archived_at;
  const bArch = !!b.archived_at;
  if (aArch !== bArch) return aArch ? b : a;
  if (aArch && bArch) {
    const d = timeOf(a.archived_at) - timeOf(b.archived_at);
    if (d !== 0 && !Number.isNaN(d)) return d < 0 ? a : b;
  }
  const c = timeOf(a.created_at) - timeOf(b.created_at);
  return !Number.isNaN(c) && c > 0 ? b : a;
}

/** Stored addresses may differ in case or spacing, so the comparison is made here. */
async function matchClients(client: SupabaseClient, emails: Set<string>): Promise<Map<string, ExistingClient>> {
  const out = new Map<string, ExistingClient>();
  if (emails.size === 0) return out;
  const { data, error } = await client.from('clients').select('id, display_name, email, archived_at, created_at').not('email', 'is', null);
  if (error) throw new Error(error.message || 'clients_failed');
  const best = new Map<string, ClientRow>();
  for (const row of (data ?? []) as ClientRow[]) {
    const key = normEmail(row.email);
    if (!emails.has(key)) continue;
    const prev = best.get(key);
    best.set(key, prev ? better(prev, row) : row);
  }
  for (const [key, row] of best) out.set(key, { id: row.id, name: row.display_name ?? '', archived: !!row.archived_at });
  return out;
}

async function signPhotos(client: SupabaseClient, paths: string[]): Promise<Map<string, string>> {
  const out = new Map<string, string>();
  if (paths.length === 0) return out;
  try {
    const { data, error } = await client.storage.from(PHOTO_BUCKET).createSignedUrls(paths, PHOTO_URL_SECONDS);
    if (error || !data) return out;
    for (const d of data) if (d.path && d.signedUrl && !d.error) out.set(d.path, d.signedUrl);
  } catch {
    /* photos are optional */
  }
  return out;
}

/** The therapist's pending requests from now on, earliest first. */
export async function fetchBookingRequests(client: SupabaseClient, therapistId: string, nowMs: number = Date.now()): Promise<BookingRequest[]> {
  const { data, error } = await client
    .from('booking_requests')
    .select('*')
    .eq('therapist_id', therapistId)
    .eq('status', 'pending')
    .gte('starts_at', new Date(nowMs).toISOString())
    .order('starts_at', { ascending: true });
  if (error) throw new Error(error.message || 'booking_requests_failed');
  const rows = ((data ?? []) as RequestRow[]).filter((r) => Number.isFinite(timeOf(r.starts_at)));
  const emails = new Set(rows.map((r) => normEmail(r.client_email)).filter(Boolean));
  const [matched, photos] = await Promise.all([
    matchClients(client, emails),
    signPhotos(client, [...new Set(rows.map((r) => r.client_photo_path).filter((p): p is string => !!p))]),
  ]);
  return rows.map((r) => ({
    id: r.id,
    status: r.status ?? 'pending',
    startsAtMs: timeOf(r.starts_at),
    durationMin: Number(r.duration_min) > 0 ? Number(r.duration_min) : 60,
    therapistTimeZone: r.therapist_time_zone || deviceTimeZone(),
    clientName: r.client_name ?? '',
    clientEmail: r.client_email ?? '',
    clientNote: r.client_note ?? '',
    clientPhotoPath: r.client_photo_path ?? null,
    photoUrl: r.client_photo_path ? (photos.get(r.client_photo_path) ?? null) : null,
    platform: r.platform ?? '',
    location: r.location ?? null,
    existingClient: matched.get(normEmail(r.client_email)) ?? null,
  }));
}

function signature(list: BookingRequest[]): string {
  return JSON.stringify(
    list.map((r) => [r.id, r.startsAtMs, r.durationMin, r.clientName, r.clientNote, r.clientPhotoPath, r.platform, r.existingClient?.id ?? null, r.existingClient?.archived ?? null]),
  );
}

/** Whether a fresh list differs from the shown one in anything the screens show. */
export function requestsChanged(prev: BookingRequest[], next: BookingRequest[]): boolean {
  return signature(prev) !== signature(next);
}

function wallIn(instantMs: number, zone: string): { dateKey: DateKey; minute: number } {
  try {
    return wallClock(instantMs, zone);
  } catch {
    return wallClock(instantMs, deviceTimeZone());
  }
}

/** A request as a pending occurrence on the therapist's wall clock of the zone it was booked in. */
export function bookingOccurrence(r: BookingRequest): Occurrence {
  const { dateKey, minute } = wallIn(r.startsAtMs, r.therapistTimeZone);
  const id = `booking:${r.id}`;
  return {
    instanceId: id,
    seriesId: id,
    kind: 'appointment',
    dateKey,
    startMin: minute,
    durationMin: r.durationMin,
    clientId: r.existingClient?.id ?? null,
    clientName: r.clientName,
    status: 'pending',
    mode: r.location === null ? 'online' : 'offline',
    location: r.location,
    videoLink: null,
    price: null,
    recurring: false,
    recurrence: null,
    sessionId: null,
    booking: {
      requestId: r.id,
      timeZone: r.therapistTimeZone,
      clientEmail: r.clientEmail,
      clientNote: r.clientNote,
      platform: r.platform,
      photoUrl: r.photoUrl,
    },
  };
}

function instantIn(key: DateKey, minute: number, zone: string): number {
  try {
    return localToInstant(key, minute, zone);
  } catch {
    return localToInstant(key, minute, 'UTC');
  }
}

/** For each request, the earliest booked item that overlaps it (declined ones do not count). */
export function bookingConflicts(data: ScheduleData, requests: BookingRequest[]): Record<string, BookingConflict> {
  const out: Record<string, BookingConflict> = {};
  const zones = new Map(data.appointments.map((a) => [a.id, a.timeZone]));
  for (const r of requests) {
    const { dateKey } = wallIn(r.startsAtMs, r.therapistTimeZone);
    const endMs = r.startsAtMs + r.durationMin * 60_000;
    let hit: BookingConflict | null = null;
    for (const o of expand(data, addDays(dateKey, -90), addDays(dateKey, 1))) {
      if (o.status === 'declined' || o.booking) continue;
      const start = instantIn(o.dateKey, o.startMin, zones.get(o.seriesId) || r.therapistTimeZone);
      const end = start + o.durationMin * 60_000;
      if (start < endMs && end > r.startsAtMs && (!hit || start < hit.startMs)) {
        hit = { kind: o.kind, clientName: o.kind === 'block' ? null : o.clientName, startMs: start, endMs: end };
      }
    }
    if (hit) out[r.id] = hit;
  }
  return out;
}
