import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { nextFreeSlot, type FreeSlotQuery } from '@/features/schedule/lib/freeSlots';
import { defaultSettings } from '@/features/schedule/lib/settings';
import { FLOWS_KEY, MeetingHubError, parseConnectLink, previewConnect, startConnect, linkProvider } from '@/features/schedule/api/meetingHub';
import { BookingNotifier, NOTIFIED_KEY } from '@/features/schedule/lib/bookingNotifier';
import { localToInstant, wallClock } from '@/features/schedule/lib/dates';
import { isWebLink, openOutsideLink, openBuiltLink } from '@/features/schedule/lib/openLink';
import type { Occurrence } from '@/features/schedule/lib/types';

const occ = (dateKey: string, startMin: number, durationMin: number, status: Occurrence['status'] = 'confirmed'): Occurrence => ({
  instanceId: `${dateKey}-${startMin}`, seriesId: 's', kind: 'appointment', dateKey, startMin, durationMin, clientId: null, clientName: 'X', status, mode: 'online',
  location: null, videoLink: null, price: null, recurring: false, recurrence: null, sessionId: null,
});

describe('next free slot', () => {
  // 2026-03-02 is a Monday; working 9-13 and 14-18 on weekdays; buffer 15; step 30.
  const q = (over: Partial<FreeSlotQuery> = {}): FreeSlotQuery => ({
    from: { dateKey: '2026-03-02', startMin: 600 },
    now: { dateKey: '2026-03-01', startMin: 0 },
    lastDay: '2026-03-31',
    durationMin: 50,
    settings: defaultSettings(),
    holidays: null,
    items: [],
    taken: [],
    ...over,
  });
  const s = (dateKey: string, h: number, m = 0) => ({ dateKey, startMin: h * 60 + m });

  it.each([
    ['the next step after the start', q(), s('2026-03-02', 10, 30)],
    ['an item pushes it past itself and the buffer on both sides', q({ items: [occ('2026-03-02', 10 * 60 + 45, 30)] }), s('2026-03-02', 11, 30)],
    ['the slot must end inside its range', q({ from: s('2026-03-02', 12) }), s('2026-03-02', 14)],
    ['an item late in the morning with its buffer leaves no morning slot', q({ items: [occ('2026-03-02', 11 * 60 + 30, 60)] }), s('2026-03-02', 14)],
    ['declined items do not block', q({ items: [occ('2026-03-02', 10 * 60 + 30, 60, 'declined')] }), s('2026-03-02', 10, 30)],
    ['a suggestion already made is skipped', q({ taken: [s('2026-03-02', 10, 30)] }), s('2026-03-02', 11)],
    ['not before now', q({ now: s('2026-03-02', 15, 10) }), s('2026-03-02', 15, 30)],
    ['the weekend is skipped', q({ from: s('2026-03-06', 17) }), s('2026-03-09', 9)],
    ['time off is skipped', q({ from: s('2026-03-02', 17), settings: { ...defaultSettings(), timeOff: [{ fromDateKey: '2026-03-03', toDateKey: '2026-03-04', label: 'Away' }] } }), s('2026-03-05', 9)],
    ['a holiday is skipped', q({ from: s('2026-03-02', 17), holidays: { has: (k: string) => k === '2026-03-03' } as never }), s('2026-03-04', 9)],
    ['past the horizon there is none', q({ from: s('2026-03-02', 17), lastDay: '2026-03-02' }), null],
    [
      'a fully booked horizon gives none',
      q({ lastDay: '2026-03-03', items: [occ('2026-03-02', 0, 1440), occ('2026-03-03', 0, 1440)] }),
      null,
    ],
  ])('%s', (_n, query, expected) => {
    expect(nextFreeSlot(query)).toEqual(expected);
  });
});

describe('local time to instant against an independent oracle', () => {
  /** Every instant, minute by minute over a two-day window, whose wall clock in the zone is the one asked for. */
  const oracle = (key: string, minute: number, zone: string): number[] => {
    const guess = Date.parse(`${key}T00:00:00Z`) + minute * 60_000;
    const out: number[] = [];
    for (let t = guess - 15 * 3_600_000; t <= guess + 15 * 3_600_000; t += 15 * 60_000) {
      const w = wallClock(t, zone);
      if (w.dateKey === key && w.minute === minute) out.push(t);
    }
    return out;
  };
  it.each([
    ['America/New_York', '2026-03-08', 150, 'gap'],
    ['America/New_York', '2026-11-01', 90, 'overlap'],
    ['America/New_York', '2026-06-01', 600, 'plain'],
    ['Europe/London', '2026-03-29', 60 + 30, 'gap'],
    ['Europe/London', '2026-10-25', 60 + 30, 'overlap'],
    ['Asia/Kathmandu', '2026-07-01', 0, 'plain'],
    ['Pacific/Chatham', '2026-09-27', 2 * 60 + 45 + 30, 'gap'],
    ['Pacific/Chatham', '2026-04-05', 2 * 60 + 45 + 30, 'overlap'],
    ['Pacific/Chatham', '2026-01-15', 12 * 60, 'plain'],
  ])('%s %s minute %i (%s)', (zone, key, minute, kind) => {
    const got = localToInstant(key, minute, zone);
    const fits = oracle(key, minute, zone);
    if (kind === 'gap') {
      expect(fits).toEqual([]);
      // A time that does not exist lands just after the gap, by the offset before it.
      const w = wallClock(got, zone);
      expect(w.dateKey).toBe(key);
      expect(w.minute).toBeGreaterThan(minute);
    } else {
      expect(fits.length).toBe(kind === 'overlap' ? 2 : 1);
      expect(got).toBe(Math.min(...fits));
    }
  });
});

describe('meeting connect links', () => {
  const claim = 'c'.repeat(40);
  const hub = () => {
    const invoke = vi.fn(async (_name: string, opts: { body: Record<string, unknown> }) => {
      if (opts.body.action === 'connect-start') return { data: { authorizeUrl: 'https://accounts.example.test/auth' }, error: null };
      if (opts.body.action === 'connect-preview') return { data: { provider: 'zoom', externalEmail: 'a@b.c' }, error: null };
      return { data: {}, error: null };
    });
    return { client: { functions: { invoke } } as unknown as SupabaseClient, invoke };
  };
  beforeEach(() => localStorage.clear());

  it.each([
    ['vantor://meeting-connect?claim=' + claim + '&nonce=n1', { claim, nonce: 'n1' }],
    ['vantor://meeting-connect/?claim=' + claim, { claim, nonce: '' }],
    ['vantor://meeting-connect?claim=short&nonce=n1', null],
    ['vantor://auth/callback?claim=' + claim, null],
    ['https://meeting-connect?claim=' + claim, null],
    ['not a url', null],
  ])('%s', (url, parsed) => {
    expect(parseConnectLink(url)).toEqual(parsed);
  });

  it('a known nonce is used once; unknown, missing and expired ones call nothing', async () => {
    const { client, invoke } = hub();
    await startConnect(client, 'zoom', 'en', 1_000, 'n1');
    await startConnect(client, 'google', 'en', 1_000, 'n2');
    invoke.mockClear();
    for (const nonce of ['', 'nope']) {
      await expect(previewConnect(client, { claim, nonce }, 2_000)).rejects.toMatchObject({ reason: 'unknown_flow' });
    }
    expect(invoke).not.toHaveBeenCalled();
    await expect(previewConnect(client, { claim, nonce: 'n1' }, 2_000)).resolves.toEqual({ provider: 'zoom', externalEmail: 'a@b.c' });
    await expect(previewConnect(client, { claim, nonce: 'n1' }, 2_000)).rejects.toBeInstanceOf(MeetingHubError);
    // The google flow is past its 20 minutes.
    invoke.mockClear();
    await expect(previewConnect(client, { claim, nonce: 'n2' }, 1_000 + 1_200_000)).rejects.toMatchObject({ reason: 'unknown_flow' });
    expect(invoke).not.toHaveBeenCalled();
    expect(JSON.parse(localStorage.getItem(FLOWS_KEY) ?? '[]')).toEqual([]);
  });

  it('a provider other than the stored one is refused', async () => {
    const { client } = hub();
    await startConnect(client, 'google', 'en', 1_000, 'n3');
    await expect(previewConnect(client, { claim, nonce: 'n3' }, 2_000)).rejects.toMatchObject({ reason: 'provider_mismatch' });
  });

  it.each([
    ['https://meet.google.com/abc-defg-hij', 'google'],
    ['https://us02web.zoom.us/j/123', 'zoom'],
    ['https://zoom.us.evil.test/j/1', null],
    ['https://example.test/meet.google.com', null],
  ])('link provider of %s', (url, provider) => {
    expect(linkProvider(url)).toBe(provider);
  });
});

describe('booking notifications', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => vi.restoreAllMocks());
  const setup = (permitted = true) => {
    const sent: Array<[string, string]> = [];
    const events: Array<[string, Record<string, unknown>]> = [];
    const n = new BookingNotifier(
      { permitted: async () => permitted, send: async (t, b) => void sent.push([t, b]) },
      () => ({ title: 'New booking request', body: (c) => (c === 1 ? 'A client asked for a session.' : `${c} clients asked for a session.`) }),
      (e, p) => void events.push([e, p]),
    );
    return { n, sent, events };
  };

  it('the first list is silent; later new ids notify once', async () => {
    const { n, sent, events } = setup();
    await n.onList(['a', 'b']);
    expect(sent).toEqual([]);
    await n.onList(['a', 'b', 'c', 'd']);
    expect(sent).toEqual([['New booking request', '2 clients asked for a session.']]);
    expect(events).toEqual([['booking_request_notification_shown', { count: 2 }]]);
    await n.onList(['a', 'b', 'c', 'd']);
    expect(sent).toHaveLength(1);
  });

  it('without permission nothing is sent; only the newest 200 ids are kept', async () => {
    const { n, sent } = setup(false);
    await n.onList(Array.from({ length: 250 }, (_, i) => `id${i}`));
    await n.onList(['new']);
    expect(sent).toEqual([]);
    const kept = JSON.parse(localStorage.getItem(NOTIFIED_KEY) ?? '[]') as string[];
    expect(kept).toHaveLength(200);
    expect(kept[199]).toBe('id249');
  });
});

describe('outside links', () => {
  it.each([
    ['https://zoom.us/j/1', true],
    ['http://example.test', true],
    ['  https://meet.google.com/x ', true],
    ['file:///etc/passwd', false],
    ['javascript:alert(1)', false],
    ['smb://host/share', false],
    ['zoommtg://zoom.us/join', false],
    ['meet.google.com/abc', false],
  ])('%s', async (url, ok) => {
    expect(isWebLink(url)).toBe(ok);
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    expect(await openOutsideLink(url)).toBe(ok);
    expect(open).toHaveBeenCalledTimes(ok ? 1 : 0);
  });
  it('built links may also be mail and calendar subscriptions', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    expect(await openBuiltLink('webcal://api.test/f.ics')).toBe(true);
    expect(await openBuiltLink('mailto:a@b.c')).toBe(true);
    expect(await openBuiltLink('file:///x')).toBe(false);
    expect(open).toHaveBeenCalledTimes(2);
  });
});

describe('meeting connect from a deep link', () => {
  const claim = 'k'.repeat(48);
  beforeEach(() => localStorage.clear());

  it('previews, asks, finishes; the same address is handled once and the claim is never logged', async () => {
    const logs = [vi.spyOn(console, 'log'), vi.spyOn(console, 'info'), vi.spyOn(console, 'warn'), vi.spyOn(console, 'error')];
    const invoke = vi.fn(async (_n: string, o: { body: Record<string, unknown> }) => {
      if (o.body.action === 'connect-start') return { data: { authorizeUrl: 'https://auth.test/' }, error: null };
      return { data: { provider: 'google', externalEmail: 'me@x.test' }, error: null };
    });
    const client = { functions: { invoke } } as unknown as SupabaseClient;
    await startConnect(client, 'google', 'en', Date.now(), 'n9');
    const seen = new Set<string>();
    const url = `vantor://meeting-connect?claim=${claim}&nonce=n9`;
    const asked: string[] = [];
    const { handleMeetingConnect } = await import('@/features/schedule/lib/meetingConnect');
    expect(await handleMeetingConnect(client, url, seen, async (p) => (asked.push(p), true))).toEqual({ ok: true, provider: 'google' });
    expect(asked).toEqual(['google']);
    expect(await handleMeetingConnect(client, url, seen, async () => true)).toEqual({ ok: false, reason: 'ignored' });
    const noNonce = `vantor://meeting-connect?claim=${claim}`;
    expect(await handleMeetingConnect(client, noNonce, seen, async () => true)).toEqual({ ok: false, reason: 'unknown_flow' });
    for (const spy of logs) for (const call of spy.mock.calls) expect(JSON.stringify(call)).not.toContain(claim);
  });
});

describe('section switches', () => {
  it('show a write at once and put the old value back when it fails', async () => {
    const { SectionSwitches } = await import('@/features/schedule/api/sectionSwitch');
    const rows: Array<Record<string, unknown>> = [];
    let fail = false;
    const client = {
      from: () => ({
        select: () => ({ eq: () => ({ maybeSingle: async () => ({ data: { schedule_section_enabled: null, site_section_enabled: false }, error: null }) }) }),
        update: (row: Record<string, unknown>) => ({ eq: async () => (fail ? { error: { message: 'x' } } : (rows.push(row), { error: null })) }),
      }),
    } as unknown as SupabaseClient;
    const s = new SectionSwitches();
    expect(s.state).toEqual({ schedule: true, site: true });
    await s.load(client, 'u1');
    expect(s.state).toEqual({ schedule: true, site: false });
    const seen: boolean[] = [];
    s.subscribe(() => seen.push(s.state.schedule));
    expect(await s.write(client, 'u1', 'schedule', false)).toBe(true);
    expect(rows).toEqual([{ schedule_section_enabled: false }]);
    fail = true;
    expect(await s.write(client, 'u1', 'schedule', true)).toBe(false);
    expect(s.state.schedule).toBe(false);
    expect(seen).toEqual([false, true, false]);
  });
});
