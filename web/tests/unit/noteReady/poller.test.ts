// The main window's notes-ready poller against the fake cloud, with its own clock and timers.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { fakeDesktop, noDesktop, signedInClient } from '../helpers';
import { getStrings } from '@/i18n';
import { onTrack } from '@/analytics';
import { registerAssistantToasts, registerToastHost, resetToastsForTests, type Toast } from '@/lib/toast';
import { NOTIFIED_KEY, markNotified, resetNoteReadyGroupForTests, setEnabled, wasNotified } from '@/features/noteReady/lib/noteReady';
import { NotesReadyPoller, inProgress, querySessions, type SessionRow } from '@/features/noteReady/lib/poller';
import {
  NUDGES_KEY,
  nudgesOn,
  READY_STRIPS_KEY,
  announceReady,
  readReadyCounts,
  type AnnounceDeps,
  type AttentionAnswer,
} from '@/features/noteReady/lib/announce';
import { todayKey } from '@/features/schedule/lib/dates';

type Row = Record<string, unknown>;
type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;

let cloud: Cloud;
let sb: SupabaseClient;
let uid: string;
let tracked: Array<[string, Record<string, unknown>]>;
let offTrack: () => void;
let notifyCalls: () => Array<{ cmd: string; args: unknown }>;

const texts = getStrings('en').main.settings.preferences.general.noteReady;
const BASE = Date.parse('2026-12-17T10:00:00Z');
const iso = (ms: number) => new Date(ms).toISOString();
const plain = (s?: string) => (s ?? '').replace(/\s/g, ' ');

beforeAll(async () => {
  cloud = await startFakeCloud();
  ({ client: sb, userId: uid } = await signedInClient(cloud));
});
afterAll(async () => cloud.close());
beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetToastsForTests();
  resetNoteReadyGroupForTests();
  cloud.tables.table('sessions').length = 0;
  cloud.tables.table('note_points').length = 0;
  const { control } = fakeDesktop({ commands: { 'plugin:notification|is_permission_granted': true, 'plugin:notification|notify': null } });
  notifyCalls = () => control.calls.filter((c: { cmd: string }) => c.cmd === 'plugin:notification|notify');
  tracked = [];
  offTrack = onTrack((e, p) => void tracked.push([e, p]));
});
afterEach(() => {
  offTrack();
  noDesktop();
});

function seedSession(id: string, updatedMs: number, over: Row = {}) {
  cloud.tables.seed('sessions', uid, [
    { id, status: 'ready', note_status: 'ready', telemetry_session_id: `tel-${id}`, updated_at: iso(updatedMs), client_id: 'client-2', session_date: '2026-12-15', is_demo: false, ...over },
  ]);
}
const sessionRow = (id: string): Row => cloud.tables.table('sessions').find((r: Row) => r.id === id);

/** Timers that fire only when the test says so. */
class ManualTimers {
  pending: Array<{ fn: () => void; ms: number; id: number }> = [];
  private next = 1;
  set = (fn: () => void, ms: number) => {
    const id = this.next++;
    this.pending.push({ fn, ms, id });
    return id;
  };
  clear = (h: unknown) => {
    this.pending = this.pending.filter((p) => p.id !== h);
  };
}

function rig(strip: Partial<AnnounceDeps> = {}) {
  const clock = { now: BASE };
  const timers = new ManualTimers();
  const state = { signedIn: true, user: '', active: true, shown: null as string | null };
  const queries: number[] = [];
  const opened: string[] = [];
  const deps: AnnounceDeps = {
    windowActive: async () => state.active,
    texts: () => texts,
    locale: () => 'en',
    open: (id) => opened.push(id),
    flag: () => true,
    nudgesOn,
    cachedClient: async (id) => (id === 'client-2' ? { id, name: 'Anna Maria Petrova' } : null),
    readCounts: (id) => readReadyCounts(sb, id),
    budget: { ask: () => 'granted', release: () => undefined },
    now: () => clock.now,
    ...strip,
  };
  const poller = new NotesReadyPoller({
    now: () => clock.now,
    timers,
    enabled: () => localStorage.getItem('vantor:note-ready-notify-enabled') !== 'false',
    userId: async () => (state.signedIn ? state.user || uid : null),
    query: (since) => {
      queries.push(since);
      return querySessions(sb, since);
    },
    shownSessionId: () => state.shown,
    announce: (row) => announceReady(row, deps),
  });
  const settle = () => vi.waitFor(() => expect(timers.pending).toHaveLength(1), { timeout: 5_000 });
  /** Lets the scheduled poll run after `ms` and waits until the next one is scheduled. */
  const tick = async (ms?: number) => {
    const [p] = timers.pending;
    clock.now += ms ?? p.ms;
    timers.clear(p.id);
    p.fn();
    await settle();
    return poller.nextDelayMs;
  };
  return { poller, timers, clock, state, queries, opened, settle, tick, deps };
}

function toastHost(): Toast[] {
  const shown: Toast[] = [];
  registerToastHost({ show: (t) => shown.push(t), hide: () => undefined });
  return shown;
}

describe('interval', () => {
  it.each([
    ['generating, long ago', true, 'generating', 'ready', 3 * 3_600_000],
    ['no note yet, ready, 10 min', true, null, 'ready', 600_000],
    ['no note yet, uploading, 29 min', true, null, 'uploading', 29 * 60_000],
    ['no note yet, transcribing, 1 min', true, null, 'transcribing', 60_000],
    ['no note yet, ready_for_transcription, 31 min', false, null, 'ready_for_transcription', 31 * 60_000],
    ['no note yet, failed', false, null, 'failed', 60_000],
    ['note ready', false, 'ready', 'ready', 60_000],
    ['note failed', false, 'failed', 'ready', 60_000],
  ])('%s → in progress: %s', (_name, expected, note, status, age) => {
    const row = { id: 'x', status, note_status: note, telemetry_session_id: null, updated_at: iso(BASE - age), client_id: null, session_date: null } as SessionRow;
    expect(inProgress(row, BASE)).toBe(expected);
  });

  it('15 s while a note is being written, then doubling to the 300 s cap; a sessions change resets and polls at once', async () => {
    const r = rig();
    seedSession('gen', BASE - 60_000, { note_status: 'generating' });
    r.poller.start();
    await r.settle();
    expect(r.poller.nextDelayMs).toBe(15_000);
    expect(r.queries).toEqual([BASE - 86_400_000]);
    expect(await r.tick()).toBe(15_000);
    sessionRow('gen').note_status = 'failed';
    const delays: Array<number | null> = [];
    for (let i = 0; i < 6; i += 1) delays.push(await r.tick());
    expect(delays).toEqual([30_000, 60_000, 120_000, 240_000, 300_000, 300_000]);
    const before = r.queries.length;
    r.poller.sessionsChanged();
    expect(r.timers.pending).toHaveLength(0);
    await r.settle();
    expect(r.queries).toHaveLength(before + 1);
    expect(r.poller.nextDelayMs).toBe(30_000);
    r.poller.stop();
    expect(r.timers.pending).toHaveLength(0);
  });

  it.each([
    ['alerts off', () => setEnabled(false), (_s: { signedIn: boolean }) => undefined],
    ['signed out', () => undefined, (s: { signedIn: boolean }) => void (s.signedIn = false)],
  ])('%s: no query, no alert, only the next round is scheduled', async (_name, before, gate) => {
    before();
    const r = rig();
    gate(r.state);
    const shown = toastHost();
    seedSession('s1', BASE - 60_000);
    r.poller.start();
    await r.settle();
    expect(await r.tick()).toBe(15_000);
    expect(await r.tick()).toBe(15_000);
    expect(r.queries).toEqual([]);
    expect(shown).toEqual([]);
    expect(notifyCalls()).toEqual([]);
    expect(localStorage.getItem(NOTIFIED_KEY)).toBeNull();
  });
});

describe('which notes are told', () => {
  it('the first poll marks ready notes quietly; a later single one is told', async () => {
    const r = rig();
    const shown = toastHost();
    seedSession('old1', BASE - 3_600_000);
    seedSession('old2', BASE - 60_000);
    seedSession('busy', BASE - 60_000, { note_status: 'generating' });
    r.poller.start();
    await r.settle();
    expect(shown).toEqual([]);
    expect([wasNotified('old1'), wasNotified('old2'), wasNotified('busy')]).toEqual([true, true, false]);

    Object.assign(sessionRow('busy'), { note_status: 'ready', updated_at: iso(BASE + 5_000) });
    await r.tick();
    expect(shown.map((t) => plain(t.title))).toEqual(['Summary is ready']);
    expect(wasNotified('busy')).toBe(true);
    expect(tracked.filter(([e]) => e === 'note_ready_toast_shown')).toEqual([['note_ready_toast_shown', { telemetry_session_id: 'tel-busy' }]]);
    shown[0].actions![0].onClick();
    expect(r.opened).toEqual(['busy']);
    await r.tick();
    expect(shown).toHaveLength(1);
  });

  it('five notes ready at once after a long pause: no alert, one batch report, all marked', async () => {
    const r = rig();
    const shown = toastHost();
    r.poller.start();
    await r.settle();
    r.clock.now += 4 * 3_600_000;
    for (let i = 1; i <= 5; i += 1) seedSession(`b${i}`, r.clock.now - i * 1_000);
    // Ready before the first poll but never seen by it: marked without a word and not counted.
    seedSession('before', BASE - 1_000);
    await r.tick(0);
    expect(shown).toEqual([]);
    expect(notifyCalls()).toEqual([]);
    expect(tracked.filter(([e]) => e === 'note_ready_batch_suppressed')).toEqual([['note_ready_batch_suppressed', { count: 5 }]]);
    expect(['b1', 'b2', 'b3', 'b4', 'b5', 'before'].every(wasNotified)).toBe(true);
  });

  it('three at once are each told', async () => {
    const r = rig({});
    r.state.active = false;
    r.poller.start();
    await r.settle();
    for (let i = 1; i <= 3; i += 1) seedSession(`t${i}`, BASE + i * 1_000);
    await r.tick();
    expect(notifyCalls().map((c) => (c.args as { extra: { sessionId: string } }).extra.sessionId)).toEqual(['t3', 't2', 't1']);
    expect(tracked.some(([e]) => e === 'note_ready_batch_suppressed')).toBe(false);
  });

  it.each([
    ['focused, visible, not minimized', 'toast', true],
    ['not active', 'notification', false],
  ])('main window %s → %s', async (_name, expected, active) => {
    const r = rig();
    r.state.active = active;
    const shown = toastHost();
    r.poller.start();
    await r.settle();
    seedSession('new', BASE + 1_000);
    await r.tick();
    expect(shown.map((t) => plain(t.title))).toEqual(expected === 'toast' ? ['Summary is ready'] : []);
    expect(notifyCalls().map((c) => c.args)).toEqual(
      expected === 'notification' ? [{ title: texts.notificationTitle, body: texts.notificationBody, extra: { sessionId: 'new', telemetrySessionId: 'tel-new' } }] : [],
    );
    expect(wasNotified('new')).toBe(true);
  });

  it('the session on screen is not told, now or after leaving its page; demo and day-old sessions are not read', async () => {
    const r = rig();
    const shown = toastHost();
    r.poller.start();
    await r.settle();
    seedSession('here', BASE + 1_000);
    seedSession('demo', BASE + 1_000, { is_demo: true });
    r.state.shown = 'here';
    await r.tick();
    r.state.shown = null;
    await r.tick();
    expect(shown).toEqual([]);
    expect(wasNotified('here')).toBe(true);
    expect(wasNotified('demo')).toBe(false);
    r.clock.now += 86_400_000;
    seedSession('late', BASE + 2_000);
    await r.tick();
    expect(shown).toEqual([]);
    expect(wasNotified('late')).toBe(false);
  });

  it('a sign-out pauses without forgetting; another user starts over with a quiet first poll', async () => {
    const r = rig();
    const shown = toastHost();
    r.poller.start();
    await r.settle();
    r.state.signedIn = false;
    await r.tick();
    seedSession('while-out', BASE + 20_000);
    r.state.signedIn = true;
    await r.tick();
    expect(shown.map((t) => plain(t.title))).toEqual(['Summary is ready']);
    r.state.user = 'someone-else';
    seedSession('other', r.clock.now + 1_000);
    await r.tick();
    expect(shown).toHaveLength(1);
    expect(wasNotified('other')).toBe(true);
  });
});

/** An assistant strip that keeps what reaches it. */
function assistantStrip(): Toast[] {
  const got: Toast[] = [];
  registerAssistantToasts({ active: () => true, show: (t) => void got.push(t), hide: () => undefined });
  return got;
}

describe('ready strip counts', () => {
  const row: SessionRow = { id: 'sx', status: 'ready', note_status: 'ready', telemetry_session_id: 'tel-sx', updated_at: iso(BASE), client_id: 'client-2', session_date: '2026-12-15' };
  const today = todayKey(BASE);
  const point = (block_key: string, deleted_at: string | null = null) => ({ session_id: 'sx', block_key, text: 'x', deleted_at });

  beforeEach(() => {
    cloud.tables.seed('note_points', uid, [point('agreements'), point('agreements'), point('agreements', iso(BASE)), point('nextPlan'), point('keyThemes')]);
  });

  const releases: string[] = [];
  const budget = (answer: AttentionAnswer) => ({ ask: () => answer, release: () => void releases.push('released') });

  it.each([
    ['flags off', 'off', { flag: (n: string) => n !== 'vantor-vaxo-ready-counts' }, () => undefined],
    ['suggestions off', 'off', {}, () => localStorage.setItem(NUDGES_KEY, '-1')],
    ['client not cached', 'off', { cachedClient: async () => null }, () => undefined],
    ['counts unreadable', 'failed', {}, () => fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: 'note_points_live' }) })],
    ['budget says no', 'held', { budget: budget('dropped') }, () => undefined],
    ['budget defers', 'held', { budget: budget('deferred') }, () => undefined],
    ['client had one today', 'over_budget', { budget: budget('granted') }, () => localStorage.setItem(READY_STRIPS_KEY, JSON.stringify({ 'client-2': today }))],
    ['first today', 'shown', {}, () => localStorage.setItem(READY_STRIPS_KEY, JSON.stringify({ 'client-2': '2026-12-16', other: '2026-12-16', keep: today }))],
  ] as Array<[string, string, Partial<AnnounceDeps>, () => unknown]>)('%s → %s', async (_name, outcome, over, arrange) => {
    releases.length = 0;
    await arrange();
    const strip = assistantStrip();
    const r = rig(over);
    await announceReady(row, r.deps);
    const reports = tracked.filter(([e]) => e === 'vaxo_ready_strip');
    expect(reports).toEqual(outcome === 'off' ? [] : [['vaxo_ready_strip', { outcome }]]);
    expect(strip).toHaveLength(1);
    const t = strip[0];
    if (outcome === 'shown') {
      expect([plain(t.title), plain(t.message)]).toEqual(['Ready for Anna P.', '2 agreements · 1 topic']);
      expect(JSON.parse(localStorage.getItem(READY_STRIPS_KEY)!)).toEqual({ keep: today, 'client-2': today });
    } else {
      expect([plain(t.title), plain(t.message)]).toEqual(['Summary is ready', 'Dec 15']);
    }
    expect(releases).toEqual(outcome === 'over_budget' ? ['released'] : []);
    if (outcome !== 'shown' && outcome !== 'over_budget') expect(localStorage.getItem(READY_STRIPS_KEY)).toBeNull();
  });

  it('an already-told session asks nothing and shows nothing', async () => {
    assistantStrip();
    markNotified(['sx']);
    const readCounts = vi.fn(async () => ({ agreements: 1, topics: 1 }));
    await announceReady(row, rig({ readCounts }).deps);
    expect(readCounts).not.toHaveBeenCalled();
    expect(tracked.some(([e]) => e === 'vaxo_ready_strip')).toBe(false);
  });
});

describe('first note for the assistant', () => {
  it('marks the first note once a poll sees a ready one, and not while notes are still being written', async () => {
    const r = rig();
    seedSession('gen', BASE - 60_000, { note_status: 'generating' });
    r.poller.start();
    await r.settle();
    expect(localStorage.getItem('vantor:vaxo-first-note')).toBeNull();
    sessionRow('gen').note_status = 'ready';
    sessionRow('gen').updated_at = iso(BASE + 1_000);
    await r.tick();
    expect(localStorage.getItem('vantor:vaxo-first-note')).toBe('1');
    r.poller.stop();
  });
});
