import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { CloudBookingLinks } from '@/features/schedule/api/bookingLinks';
import { BookingDecisionFailure, confirmBooking, declineBooking } from '@/features/schedule/api/bookingDecision';
import { AGREEMENT_MAX_BYTES, checkAgreementFile, currentAgreement, uploadAgreement } from '@/features/schedule/api/agreement';
import { disableFeed, enableFeed, feedAddress, googleAddByUrl, readFeed, setFeedPrivacy, webcalAddress } from '@/features/schedule/api/calendarFeed';
import { waitingListCount } from '@/features/schedule/api/waitingList';
import { File as NodeFile } from 'node:buffer';
import { signedInClient } from '../helpers';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let n = 0;
const sent: string[] = [];

async function signedIn() {
  const fetcher: typeof fetch = (input, init) => {
    sent.push(`${init?.method ?? 'GET'} ${String(input).replace(cloud.url, '')}`);
    return fetch(input, init);
  };
  return signedInClient(cloud, { auth: { storageKey: `booking-services-${(n += 1)}` }, global: { fetch: fetcher } });
}

beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => {
  await cloud.close();
});
const TABLES = ['therapist_profiles', 'booking_links', 'booking_requests', 'appointments', 'therapist_contract_documents', 'schedule_calendar_feeds', 'booking_waitlist'];
beforeEach(() => {
  for (const t of TABLES) cloud.tables.table(t).splice(0);
  sent.length = 0;
});

describe('booking link', () => {
  /** Draws repeat a taken token ("AAAAAA") `clashes` times, then give "BBBBBB". */
  const clashing = (clashes: number) => {
    let draws = 0;
    return (k: number) => new Uint8Array(k).fill(draws++ < clashes ? 0 : 1);
  };

  it.each([
    [4, { url: 'https://book.test/dr_lena/BBBBBB' }, 5],
    [5, { error: 'lookup_failed' }, 5],
  ])('%i clashes in a row: %o after %i inserts', async (clashes, result, inserts) => {
    const { client, userId } = await signedIn();
    cloud.tables.seed('therapist_profiles', userId, [{ id: userId, username: '  Dr_Lena ' }]);
    cloud.tables.seed('booking_links', 'someone-else', [{ therapist_id: 'x', token: 'AAAAAA', revoked_at: null }]);
    sent.length = 0;
    const got = await new CloudBookingLinks(client, userId, 'https://book.test/', clashing(clashes)).findOrCreate();
    expect(got).toEqual(result);
    expect(sent.filter((s) => s.startsWith('POST /rest/v1/booking_links'))).toHaveLength(inserts);
  });

  it('concurrent lookups share one request; replacing revokes the old link and makes a new one', async () => {
    const { client, userId } = await signedIn();
    cloud.tables.seed('therapist_profiles', userId, [{ id: userId, username: 'lena' }]);
    let k = 0;
    const links = new CloudBookingLinks(client, userId, 'https://book.test', (m) => new Uint8Array(m).fill(k++));
    sent.length = 0;
    const [a, b] = await Promise.all([links.findOrCreate(), links.findOrCreate()]);
    expect(a).toEqual(b);
    expect(sent.filter((s) => s.startsWith('POST /rest/v1/booking_links'))).toHaveLength(1);
    const next = await links.replace();
    expect(next).not.toEqual(a);
    const rows = cloud.tables.visible('booking_links', userId);
    expect(rows.filter((r) => !r.revoked_at)).toHaveLength(1);
    expect(rows.filter((r) => r.revoked_at)).toHaveLength(1);
  });

  it('without a username nothing is created', async () => {
    const { client, userId } = await signedIn();
    sent.length = 0;
    expect(await new CloudBookingLinks(client, userId, 'https://book.test').findOrCreate()).toEqual({ error: 'no_username' });
    expect(sent.some((s) => s.startsWith('POST'))).toBe(false);
  });
});

describe('booking decisions', () => {
  const seedRequest = (userId: string) => {
    const id = `req-${(n += 1)}`;
    cloud.tables.seed('booking_requests', userId, [
      { id, therapist_id: userId, status: 'pending', starts_at: new Date(Date.now() + 86_400_000).toISOString(), duration_min: 50, therapist_time_zone: 'UTC', client_name: 'Lena' },
    ]);
    return { id };
  };

  it('confirm books the time; a second answer is "already_decided"', async () => {
    const { client, userId } = await signedIn();
    const r = seedRequest(userId);
    expect(await confirmBooking(client, r.id)).toMatchObject({ clientCreated: false, videoLink: null });
    expect(cloud.tables.visible('appointments', userId)).toHaveLength(1);
    await expect(declineBooking(client, r.id, 'no', [])).rejects.toMatchObject({ reason: 'already_decided' });
  });

  it.each([
    ['slot_taken', 'slot_taken'],
    ['request_expired', 'expired'],
    ['already_decided', 'already_decided'],
    ['boom', 'failed'],
  ])('the reason %s becomes %s', async (code, reason) => {
    const { client, userId } = await signedIn();
    const r = seedRequest(userId);
    await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ function: 'booking_decision', status: 409, body: { error: code } }) });
    const err = await confirmBooking(client, r.id).catch((e) => e);
    expect(err).toBeInstanceOf(BookingDecisionFailure);
    expect((err as BookingDecisionFailure).reason).toBe(reason);
  });

  it('decline sends the reason and the suggested instants', async () => {
    const { client, userId } = await signedIn();
    const r = seedRequest(userId);
    await declineBooking(client, r.id, '  Busy then ', ['2026-03-10T09:00:00.000Z']);
    expect(cloud.tables.visible('booking_requests', userId).find((x) => x.id === r.id)).toMatchObject({
      status: 'declined',
      decline_reason: 'Busy then',
      suggested_slots: ['2026-03-10T09:00:00.000Z'],
    });
  });
});

describe('client agreement', () => {
  const pdf = (size: number, head = '%PDF-1.7\n') => {
    const bytes = new Uint8Array(size);
    bytes.set(new TextEncoder().encode(head).slice(0, size));
    // Node's own File: the fetch that carries the upload reads it, jsdom's is opaque to it.
    return new NodeFile([bytes], 'agreement.pdf', { type: 'application/pdf' }) as unknown as File;
  };

  it.each([
    ['one byte over 10 MiB', pdf(AGREEMENT_MAX_BYTES + 1), 'size'],
    ['not a PDF', pdf(100, 'PK\u0003\u0004'), 'type'],
    ['an empty file', pdf(0), 'type'],
  ])('%s is refused before anything is sent', async (_n, file, reason) => {
    const { client, userId } = await signedIn();
    sent.length = 0;
    expect(await uploadAgreement(client, userId, file)).toEqual({ ok: false, reason });
    expect(sent).toEqual([]);
  });

  it('exactly 10 MiB passes the check', async () => {
    expect(await checkAgreementFile(pdf(AGREEMENT_MAX_BYTES))).toBeNull();
  });

  it('a PDF uploads, publishes and becomes the current agreement', async () => {
    const { client, userId } = await signedIn();
    const got = await uploadAgreement(client, userId, pdf(2048));
    expect(got.ok).toBe(true);
    const now = await currentAgreement(client, userId);
    expect(now?.originalName).toBe('agreement.pdf');
    expect(now?.publicToken).toMatch(/^[A-Za-z0-9_-]{32}$/);
  });
});

describe('calendar feed', () => {
  it('enable, privacy, disable', async () => {
    const { client, userId } = await signedIn();
    expect(await readFeed(client, userId)).toBeNull();
    const f = await enableFeed(client, userId, 'de');
    expect(f.token).toMatch(/^[A-Za-z0-9_-]{32}$/);
    await setFeedPrivacy(client, userId, 'initials', 'de');
    expect(await readFeed(client, userId)).toEqual({ token: f.token, privacyLevel: 'initials', enabled: true });
    await disableFeed(client, userId);
    expect((await readFeed(client, userId))?.enabled).toBe(false);
  });

  it('subscription addresses', () => {
    const feed = feedAddress('https://api.example.test/', 'TOKEN');
    expect(feed).toBe('https://api.example.test/functions/v1/schedule_ics_feed/TOKEN.ics');
    expect(webcalAddress(feed)).toBe('webcal://api.example.test/functions/v1/schedule_ics_feed/TOKEN.ics');
    expect(googleAddByUrl(feed)).toBe(`https://calendar.google.com/calendar/u/0/r/settings/addbyurl?cid=${encodeURIComponent(feed)}`);
  });

  it('waiting list counts only people not told yet', async () => {
    const { client, userId } = await signedIn();
    cloud.tables.seed('booking_waitlist', userId, [
      { therapist_id: userId, notified_at: null },
      { therapist_id: userId, notified_at: null },
      { therapist_id: userId, notified_at: '2026-01-01T00:00:00Z' },
    ]);
    expect(await waitingListCount(client, userId)).toBe(2);
  });
});

vi.setConfig({ testTimeout: 30_000 });
