import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setAnalyticsConfigForTests } from '@/analytics/config';
import { identify, resetAnalytics, setAnalyticsUser, track, hashUserId } from '@/analytics';
import { FLAG_CACHE_KEY, flagOn, flagValue, loadFlags, refreshFlags, resetFlags } from '@/analytics/flags';
import { errorName, reportException, resetErrorReportsForTests, scrubMessage } from '@/analytics/errors';
import { noDesktop } from './helpers';

// eslint-disable-next-line @typescript-eslint/no-explicit-any -- bodies are inspected freely
type Sent = { url: string; body: Record<string, any> };
let sent: Sent[];
let flagAnswer: unknown;

beforeEach(() => {
  sent = [];
  flagAnswer = { featureFlags: {} };
  localStorage.clear();
  noDesktop();
  setAnalyticsConfigForTests({ key: 'phc_test', host: 'https://ingest.test', debug: false });
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init: RequestInit) => {
      sent.push({ url, body: JSON.parse(String(init.body)) });
      return new Response(JSON.stringify(flagAnswer), { status: 200 });
    }),
  );
  resetAnalytics();
  resetFlags();
  resetErrorReportsForTests();
});
afterEach(() => {
  vi.unstubAllGlobals();
  setAnalyticsConfigForTests(null);
});

const captures = () => sent.filter((s) => s.url.endsWith('/capture/'));
const settle = () => new Promise((r) => setTimeout(r, 0));

describe('events', () => {
  it('queues sixteen events before sign-in and sends them in order after it; the seventeenth is lost', async () => {
    for (let i = 1; i <= 17; i += 1) track('toast_shown', { n: i });
    await settle();
    expect(captures()).toHaveLength(0);
    setAnalyticsUser('abc');
    await settle();
    expect(captures().map((c) => c.body.properties.n)).toEqual(Array.from({ length: 16 }, (_, i) => i + 1));
    expect(captures()[0].body).toMatchObject({
      api_key: 'phc_test',
      event: 'toast_shown',
      distinct_id: 'abc',
      properties: { app_version: 'web-dev', source: 'vantor_desktop', app_platform: 'web' },
    });
  });

  it('sends nothing when not configured', async () => {
    setAnalyticsConfigForTests(null);
    setAnalyticsUser('abc');
    track('app_opened');
    await settle();
    expect(sent).toEqual([]);
  });

  it('skips a repeated identify for the same user', async () => {
    setAnalyticsUser('abc');
    identify({ plan: 'x' });
    identify({ plan: 'x' });
    identify({ plan: 'y' });
    await settle();
    expect(captures().map((c) => c.body.properties.$set.plan)).toEqual(['x', 'y']);
  });

  it('hashes user ids to lower-case hex', async () => {
    expect(await hashUserId('abc')).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
  });
});

describe('flags', () => {
  it('reads defaults, then the service: "control" is off, a variant is on', async () => {
    expect(flagOn('vantor-ask')).toBe(true);
    expect(flagOn('vantor-insights')).toBe(false);
    flagAnswer = { featureFlags: { 'vantor-ask': 'control', 'vantor-insights': { variant: 'test' }, 'vantor-one-sheet': true } };
    await loadFlags('user-a');
    expect(flagOn('vantor-ask')).toBe(false);
    expect(flagOn('vantor-insights')).toBe(true);
    expect(flagValue('vantor-insights')).toBe('test');
    expect(document.documentElement.getAttribute('data-ff-one-sheet')).toBe('on');
    expect(document.documentElement.hasAttribute('data-ff-perf-cv')).toBe(false);
  });

  it('uses the cache only for the same user and for 6 hours', async () => {
    const t0 = Date.now();
    localStorage.setItem(FLAG_CACHE_KEY, JSON.stringify({ flags: { 'vantor-insights': true }, fetchedAt: t0, distinctId: 'user-a' }));
    await loadFlags('user-a');
    expect(flagOn('vantor-insights')).toBe(true);
    expect(sent.filter((s) => s.url.includes('/flags'))).toHaveLength(0);
    flagAnswer = { featureFlags: {} };
    await loadFlags('user-b');
    expect(flagOn('vantor-insights')).toBe(false);
    localStorage.setItem(FLAG_CACHE_KEY, JSON.stringify({ flags: { 'vantor-insights': true }, fetchedAt: t0 - 21_600_000, distinctId: 'user-a' }));
    await loadFlags('user-a');
    expect(flagOn('vantor-insights')).toBe(false);
  });

  it('refreshes at most once a minute', async () => {
    await loadFlags('user-a');
    const before = sent.length;
    await refreshFlags();
    await refreshFlags();
    expect(sent.length - before).toBe(1);
  });
});

describe('error reports', () => {
  it('scrubs names, addresses, URLs and long numbers and keeps the rest', () => {
    expect(scrubMessage('Could not load profile of John Smith from https://api.test/p?x=1 ref 1234567 now')).toBe(
      'Could not load profile of <name> from <url> ref <num> now',
    );
    expect(scrubMessage("Can't reach ann@mail.test id 0f8fad5b-d9cb-469f-a165-70867728950e")).toBe(
      'Cant reach <email> id <id>',
    );
    expect(scrubMessage('bad value "Hello" and \'ok\' for Марина')).toBe('bad value "<val>" and \'ok\' for <x>');
    expect(scrubMessage('x'.repeat(130))).toBe(`${'x'.repeat(120)}…`);
  });

  it('names errors safely', () => {
    expect(errorName(new TypeError('x'))).toBe('TypeError');
    expect(errorName('boom')).toBe('Error');
    const e = new Error('x');
    e.name = '1 bad name';
    expect(errorName(e)).toBe('Error');
  });

  it('reports one error per key per 5 s and at most 50 per page', async () => {
    setAnalyticsUser('abc');
    vi.useFakeTimers();
    for (let i = 0; i < 10; i += 1) reportException({ handler: 'window_error', error: new Error('same') });
    for (let i = 0; i < 80; i += 1) {
      vi.advanceTimersByTime(5_001);
      reportException({ handler: 'window_error', error: new Error('same') });
    }
    vi.useRealTimers();
    await settle();
    const reports = captures().filter((c) => c.body.event === 'app_exception');
    expect(reports).toHaveLength(50);
    expect(reports[0].body.properties).toMatchObject({ error_name: 'Error', message_digest: 'same', handler: 'window_error', webview: 'browser' });
  });
});

describe('resource snapshots', () => {
  it('follows the recording phases from capture lines', async () => {
    const { phaseAfter } = await import('@/analytics/resourceSnapshots');
    expect(phaseAfter('idle', 'STATUS recording 1718000000000')).toBe('recording');
    expect(phaseAfter('recording', 'STATUS recordingx')).toBe('recording');
    expect(phaseAfter('idle', 'STATUS recordingx')).toBe('idle');
    expect(phaseAfter('recording', 'STATUS processing /r/a.wav')).toBe('postpass');
    expect(phaseAfter('postpass', 'STATUS stopped /r/a.flac')).toBe('idle');
    expect(phaseAfter('postpass', 'LEVEL 0.2')).toBe('postpass');
  });

  it('accepts only well-formed snapshots and rounds them', async () => {
    const { acceptSnapshot } = await import('@/analytics/resourceSnapshots');
    const good = { ram_gb_bucket: 16, app_mb: 120.6, capture_mb: null, pressure: 'unknown', swap_mb: 0, webviews: 3, call_live: false, webkit_mb: 300.2 };
    expect(acceptSnapshot(good)).toEqual({ ...good, app_mb: 121, webkit_mb: 300 });
    expect(acceptSnapshot({ ...good, webviews: 'three' })).toBeNull();
    expect(acceptSnapshot({ ...good, call_live: 1 })).toBeNull();
    expect(acceptSnapshot(null)).toBeNull();
  });
});
