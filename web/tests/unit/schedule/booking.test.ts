import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import {
  type BookingRequest,
  bookingConflicts,
  bookingOccurrence,
  fetchBookingRequests,
} from '@/features/schedule/api/bookingRequests';
import { localToInstant } from '@/features/schedule/lib/dates';
import { CHANGED_HERE_EVENT, ScheduleStore } from '@/features/schedule/lib/store';
import { data, rule, series } from './fixtures';
import { signedInClient } from '../helpers';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let n = 0;

/** A signed-in client; `hold()` parks the next booking-request read until its release runs. */
async function signedIn(email = 'demo@vantor.test') {
  let parked: { gate: Promise<void>; answered: () => void } | null = null;
  let reads = 0;
  const fetcher: typeof fetch = async (input, init) => {
    if (String(input).includes('/rest/v1/booking_requests') && (init?.method ?? 'GET') === 'GET') {
      reads += 1;
      if (parked) {
        const p = parked;
        parked = null;
        await p.gate;
        const answer = await fetch(input, init);
        p.answered();
        return answer;
      }
    }
    return fetch(input, init);
  };
  const { client, userId } = await signedInClient(cloud, { auth: { storageKey: `booking-test-${(n += 1)}` }, global: { fetch: fetcher } }, email);
  return {
    client,
    userId,
    reads: () => reads,
    hold: () => {
      let release!: () => void;
      let answered!: () => void;
      const gate = new Promise<void>((r) => (release = r));
      const done = new Promise<void>((r) => (answered = r));
      parked = { gate, answered };
      return { release, done };
    },
  };
}

async function wipe(client: SupabaseClient) {
  for (const t of ['booking_requests', 'clients', 'appointments']) await client.from(t).delete().neq('id', '');
}

const NOW = Date.UTC(2026, 2, 1, 12);
const iso = (ms: number) => new Date(ms).toISOString();
const HOUR = 3_600_000;

function request(over: Partial<BookingRequest> = {}): BookingRequest {
  return {
    id: 'r1',
    status: 'pending',
    startsAtMs: localToInstant('2026-03-10', 600, 'Europe/Berlin'),
    durationMin: 50,
    therapistTimeZone: 'Europe/Berlin',
    clientName: 'Lena',
    clientEmail: 'lena@x.test',
    clientNote: '',
    clientPhotoPath: null,
    photoUrl: null,
    platform: 'zoom',
    location: null,
    existingClient: null,
    ...over,
  };
}

beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => {
  await cloud.close();
});
beforeEach(() => localStorage.clear());
afterEach(() => vi.useRealTimers());

describe('booking requests on the service', () => {
  it('pending ones from now on, earliest first, matched to clients by e-mail, with signed photos', async () => {
    const { client, userId } = await signedIn();
    await wipe(client);
    const up = await client.storage.from('booking-photos').upload(`${userId}/p.jpg`, new TextEncoder().encode('jpg'), { contentType: 'image/jpeg' });
    expect(up.error).toBeNull();
    const { error: ce } = await client.from('clients').insert([
      // Active beats archived.
      { id: 'c-arch', therapist_id: userId, display_name: 'Old Anna', email: 'anna@x.test', archived_at: iso(NOW - 9 * HOUR), created_at: iso(NOW - 99 * HOUR) },
      { id: 'c-act', therapist_id: userId, display_name: 'Anna', email: ' ANNA@x.test ', archived_at: null, created_at: iso(NOW - 5 * HOUR) },
      // Both archived: the one archived first.
      { id: 'c-b2', therapist_id: userId, display_name: 'Boris 2', email: 'boris@x.test', archived_at: iso(NOW - 2 * HOUR), created_at: iso(NOW - 50 * HOUR) },
      { id: 'c-b1', therapist_id: userId, display_name: 'Boris 1', email: 'boris@x.test', archived_at: iso(NOW - 8 * HOUR), created_at: iso(NOW - 3 * HOUR) },
      // Both active: the older one.
      { id: 'c-v2', therapist_id: userId, display_name: 'Vera 2', email: 'vera@x.test', archived_at: null, created_at: iso(NOW - 2 * HOUR) },
      { id: 'c-v1', therapist_id: userId, display_name: 'Vera 1', email: 'vera@x.test', archived_at: null, created_at: iso(NOW - 7 * HOUR) },
    ]);
    expect(ce).toBeNull();
    const row = (id: string, startsAt: string, over: Record<string, unknown> = {}) => ({
      id,
      therapist_id: userId,
      status: 'pending',
      starts_at: startsAt,
      duration_min: 50,
      therapist_time_zone: 'Asia/Dubai',
      client_name: id,
      client_email: null,
      client_note: 'hello',
      client_photo_path: null,
      platform: 'zoom',
      location: null,
      ...over,
    });
    const { error } = await client.from('booking_requests').insert([
      row('later', iso(NOW + 48 * HOUR), { client_email: 'Anna@X.test ' }),
      row('sooner', iso(NOW + 2 * HOUR), { client_email: 'boris@x.test', client_photo_path: `${userId}/p.jpg` }),
      row('middle', iso(NOW + 5 * HOUR), { client_email: 'vera@x.test', client_photo_path: `${userId}/missing.jpg`, location: 'Main st 1' }),
      row('past', iso(NOW - HOUR), { client_email: 'anna@x.test' }),
      row('decided', iso(NOW + 3 * HOUR), { status: 'confirmed' }),
      row('garbled', 'not a time'),
    ]);
    expect(error).toBeNull();
    const list = await fetchBookingRequests(client, userId, NOW);
    expect(list.map((r) => [r.id, r.existingClient?.id ?? null, r.existingClient?.archived ?? null])).toEqual([
      ['sooner', 'c-b1', true],
      ['middle', 'c-v1', false],
      ['later', 'c-act', false],
    ]);
    expect(list[0].photoUrl).toMatch(/booking-photos/);
    expect(list[1].photoUrl).toBeNull();
    expect(list[0]).toMatchObject({ startsAtMs: NOW + 2 * HOUR, durationMin: 50, therapistTimeZone: 'Asia/Dubai', clientNote: 'hello', platform: 'zoom', location: null });
  });
});

describe('requests in the calendar', () => {
  it.each([
    // 10:00 in a zone four hours ahead of UTC is 10:00 there, whatever the device's zone.
    ['Asia/Dubai', '2026-03-10', 600],
    ['Asia/Kathmandu', '2026-03-10', 15],
    ['America/Sao_Paulo', '2026-03-09', 1425],
    ['Pacific/Apia', '2026-12-31', 1430],
  ])('a request booked in %s shows on that zone’s wall clock: %s at minute %d', (zone, day, minute) => {
    const r = request({ startsAtMs: localToInstant(day, minute, zone), therapistTimeZone: zone, existingClient: { id: 'c1', name: 'Lena', archived: false } });
    const o = bookingOccurrence(r);
    expect(o).toMatchObject({ instanceId: 'booking:r1', dateKey: day, startMin: minute, status: 'pending', mode: 'online', clientId: 'c1', recurring: false });
    expect(o.booking).toMatchObject({ requestId: 'r1', timeZone: zone, platform: 'zoom' });
    expect(bookingOccurrence({ ...r, location: 'Main st 1' })).toMatchObject({ mode: 'offline', location: 'Main st 1' });
  });
});

describe('conflicts', () => {
  // The request: 2026-03-10 10:00-10:50 Berlin (09:00-09:50 UTC).
  const req = request();
  it.each([
    ['an appointment ending as the request starts', [series({ dateKey: '2026-03-10', startMin: 480, durationMin: 60, timeZone: 'UTC' })], null],
    ['an overlapping one in its own zone', [series({ dateKey: '2026-03-10', startMin: 530, durationMin: 60, timeZone: 'UTC' })], ['appointment', 'Anna', '2026-03-10T08:50:00.000Z']],
    ['a declined one', [series({ dateKey: '2026-03-10', startMin: 600, status: 'declined', timeZone: 'Europe/Berlin' })], null],
    ['a block', [series({ kind: 'block', clientName: 'Lunch', clientId: null, dateKey: '2026-03-10', startMin: 620, timeZone: 'Europe/Berlin' })], ['block', null, '2026-03-10T09:20:00.000Z']],
    [
      'a multi-day block started the day before, and a later appointment: the earliest wins',
      [
        series({ id: 'late', dateKey: '2026-03-10', startMin: 620, timeZone: 'Europe/Berlin' }),
        series({ id: 'blk', kind: 'block', clientName: 'Away', clientId: null, dateKey: '2026-03-09', startMin: 1200, durationMin: 900, timeZone: 'Europe/Berlin' }),
      ],
      ['block', null, '2026-03-09T19:00:00.000Z'],
    ],
    [
      'a weekly series that began weeks before, kept in New York time',
      [series({ dateKey: '2026-01-06', startMin: 270, timeZone: 'America/New_York', recurrence: rule() })],
      ['appointment', 'Anna', '2026-03-10T08:30:00.000Z'],
    ],
    ['a series without a zone is read in the request’s zone', [series({ dateKey: '2026-03-10', startMin: 610, timeZone: '' })], ['appointment', 'Anna', '2026-03-10T09:10:00.000Z']],
  ])('%s', (_name, appointments, expected) => {
    const got = bookingConflicts(data({ appointments }), [req, request({ id: 'r2', startsAtMs: Date.UTC(2026, 5, 1) })]);
    if (expected === null) expect(got).toEqual({});
    else {
      const [kind, clientName, start] = expected;
      expect(Object.keys(got)).toEqual(['r1']);
      expect(got.r1).toMatchObject({ kind, clientName, startMs: Date.parse(start as string) });
      expect(got.r1.endMs).toBeGreaterThan(got.r1.startMs);
    }
  });
});

describe('store', () => {
  it('loads requests only when asked; an overtaken answer is dropped; an unchanged list is kept as it is', async () => {
    const { client, userId, hold, reads } = await signedIn();
    await wipe(client);
    const soon = Date.now() + 24 * HOUR;
    await client.from('booking_requests').insert({ id: 'q1', therapist_id: userId, status: 'pending', starts_at: iso(soon), duration_min: 50, client_name: 'Q' });

    const plain = new ScheduleStore({ client, userId, useCache: false });
    const stopPlain = plain.start();
    await vi.waitFor(() => expect(plain.snapshot.hydrated).toBe(true));
    expect(reads()).toBe(0);
    stopPlain();

    const parked = hold();
    const store = new ScheduleStore({ client, userId, useCache: false, bookingRequests: true });
    const stop = store.start();
    await vi.waitFor(() => expect(reads()).toBe(1));
    // While the first read is parked, the list changes and a second refresh answers.
    await client.from('booking_requests').insert({ id: 'q2', therapist_id: userId, status: 'pending', starts_at: iso(soon + HOUR), duration_min: 50, client_name: 'R' });
    await store.refreshBookingRequests();
    expect(store.snapshot.bookingRequests.map((r) => r.id)).toEqual(['q1', 'q2']);
    expect(store.snapshot.bookingRequestsLoaded).toBe(true);
    await client.from('booking_requests').delete().eq('id', 'q2');
    parked.release();
    await parked.done;
    await new Promise((r) => setTimeout(r, 0));
    // The parked read saw only q1 but started first, so it changes nothing.
    expect(store.snapshot.bookingRequests.map((r) => r.id)).toEqual(['q1', 'q2']);
    await store.refreshBookingRequests();
    const shown = store.snapshot.bookingRequests;
    expect(shown.map((r) => r.id)).toEqual(['q1']);
    await store.refreshBookingRequests();
    expect(store.snapshot.bookingRequests).toBe(shown);
    stop();
  });

  it('a paused store reads nothing on its own while the schedule page shows the same data', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    const { client, userId, reads } = await signedIn();
    await wipe(client);
    const store = new ScheduleStore({ client, userId, useCache: false, bookingRequests: true });
    const load = vi.spyOn(store, 'reload');
    const stop = store.start();
    await vi.waitFor(() => expect(store.snapshot.bookingRequestsLoaded).toBe(true));
    expect([reads(), load.mock.calls.length]).toEqual([1, 1]);
    store.setPaused(true);
    vi.advanceTimersByTime(60_000);
    window.dispatchEvent(new Event('focus'));
    window.dispatchEvent(new Event(CHANGED_HERE_EVENT));
    await new Promise((r) => setTimeout(r, 30));
    expect([reads(), load.mock.calls.length]).toEqual([1, 1]);
    store.setPaused(false);
    vi.advanceTimersByTime(60_000);
    window.dispatchEvent(new Event(CHANGED_HERE_EVENT));
    await vi.waitFor(() => expect([reads(), load.mock.calls.length]).toEqual([2, 2]));
    stop();
  });

  it('refreshes every minute while visible, on focus and when the page shows again', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    const { client, userId, reads } = await signedIn();
    await wipe(client);
    const store = new ScheduleStore({ client, userId, useCache: false, bookingRequests: true });
    const stop = store.start();
    await vi.waitFor(() => expect(store.snapshot.bookingRequestsLoaded).toBe(true));
    expect(reads()).toBe(1);
    vi.advanceTimersByTime(60_000);
    await vi.waitFor(() => expect(reads()).toBe(2));
    let state: DocumentVisibilityState = 'hidden';
    const vis = vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => state);
    vi.advanceTimersByTime(60_000);
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new Event('focus'));
    await vi.waitFor(() => expect(reads()).toBe(3));
    state = 'visible';
    document.dispatchEvent(new Event('visibilitychange'));
    await vi.waitFor(() => expect(reads()).toBe(4));
    stop();
    vi.advanceTimersByTime(120_000);
    window.dispatchEvent(new Event('focus'));
    await new Promise((r) => setTimeout(r, 30));
    expect(reads()).toBe(4);
    vis.mockRestore();
  });
});
