import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeDesktop, flush, noDesktop } from './helpers';
import { familyOfPath, isFamily } from '@/features/recording/lib/family';
import { parseCaptureLine, parseRecordingLine } from '@/features/recording/lib/captureLine';
import { applyCaptureLine, elapsedSeconds, formatDuration, NO_CLOCK, RecordingClockStore } from '@/features/recording/lib/clock';
import { listDraftViews, latestRecordingDraftId, setDraftTitle, qualityBuckets, toDraftView } from '@/features/recording/lib/drafts';
import { reasonText } from '@/features/recording/lib/recoveryLog';
import { StopClicks } from '@/features/recording/lib/stopClicks';
import { ActionController } from '@/features/recording/lib/actionController';
import { startErrorMessage, startRecording, runPrivacyReminder, privacyReminderKey, type BrowserRoad } from '@/features/recording/lib/control';
import { FLAG_CACHE_KEY, loadFlags, resetFlags } from '@/analytics/flags';
import { setAnalyticsConfigForTests } from '@/analytics/config';
import { RecordingError } from '@/features/recording/lib/types';
import { getStrings } from '@/i18n';

const en = getStrings('en');

export function draft(over: Record<string, unknown> = {}) {
  return {
    id: 'draft-1700000000000-1',
    path: '/rec/recording-1700000000000.flac',
    created_at_ms: 1_700_000_000_000,
    size_bytes: 10,
    duration_s: 400,
    recorded_duration_s: 400,
    client: { id: 'client-1', label: 'Velna', avatar: '' },
    status: 'ready',
    notes: [],
    title: null,
    methodology_id: null,
    session_id: null,
    session_therapist_id: null,
    session_bound_at_ms: null,
    uploaded_at_ms: null,
    quality_flags: null,
    quality_reported: false,
    server_status: null,
    server_failure_code: null,
    ...over,
  };
}

afterEach(() => {
  noDesktop();
  localStorage.clear();
});

describe('family rule', () => {
  it.each([
    ['/home/u/rec/recording-1700000000000.flac', 'recording-1700000000000'],
    ['C:\\Rec\\recording-42-aec.wav', 'recording-42'],
    ['recording-7', 'recording-7'],
    ['/rec/recording-7.mic.wav', 'recording-7'],
    ['/rec/recording-x.flac', null],
    ['/rec/recording-12abc.flac', null],
    ['/recording-5/other.flac', null],
    ['', null],
  ])('%s -> %s', (path, family) => expect(familyOfPath(path)).toBe(family));

  it('a family is exactly "recording-" and digits', () => {
    expect(isFamily('recording-12')).toBe(true);
    expect(isFamily('recording-12.flac')).toBe(false);
    expect(isFamily(12)).toBe(false);
  });
});

describe('capture lines', () => {
  it.each([
    ['STATUS recording', { startedAtMs: null }],
    ['  STATUS recording 1700000000123 ', { startedAtMs: 1700000000123 }],
    ['STATUS recordingx', null],
    ['STATUS paused', null],
  ])('recording line %j', (line, out) => expect(parseRecordingLine(line)).toEqual(out));

  it('stopped carries the final file and its family', () => {
    expect(parseCaptureLine('STATUS stopped /r/recording-99.flac')).toEqual({ kind: 'stopped', path: '/r/recording-99.flac', family: 'recording-99' });
    expect(parseCaptureLine('STATUS processing /r/recording-99.wav')).toMatchObject({ kind: 'processing', family: 'recording-99' });
    expect(parseCaptureLine('TERMINATED 3')).toEqual({ kind: 'terminated', code: 3 });
    expect(parseCaptureLine('ERROR mic_open_failed device busy')).toEqual({ kind: 'error', code: 'mic_open_failed', detail: 'device busy' });
  });
});

describe('recording clock', () => {
  it('starts at the line time or now, pauses and resumes', () => {
    let c = applyCaptureLine(NO_CLOCK, 'STATUS recording', 5_000);
    expect(c.startedAtMs).toBe(5_000);
    c = applyCaptureLine(NO_CLOCK, 'STATUS recording 1000', 5_000);
    expect(c.startedAtMs).toBe(1_000);
    c = applyCaptureLine(c, 'STATUS resumed', 6_000); // not paused: nothing changes
    expect(c.pausedTotalMs).toBe(0);
    c = applyCaptureLine(c, 'STATUS paused', 11_000);
    expect(elapsedSeconds(c, 20_000)).toBe(10);
    c = applyCaptureLine(c, 'STATUS paused', 15_000); // already paused
    expect(c.pausedAtMs).toBe(11_000);
    c = applyCaptureLine(c, 'STATUS resumed', 21_000);
    expect(c.pausedTotalMs).toBe(10_000);
    expect(elapsedSeconds(c, 31_500)).toBe(20);
  });

  it.each([
    [0, '00:00'],
    [65, '01:05'],
    [3599, '59:59'],
    [3600, '1:00:00'],
    [36061, '10:01:01'],
  ])('formats %d as %s', (s, out) => expect(formatDuration(s)).toBe(out));

  it('a page opened mid-recording without a clock answer counts from the newest recording draft', async () => {
    const now = 1_700_000_100_000;
    fakeDesktop({
      state: undefined,
      commands: {
        recording_clock: null,
        list_drafts: [draft({ status: 'recording', created_at_ms: now - 90_000, id: 'draft-1-1', path: '/r/recording-1.wav' }),
          draft({ status: 'recording', created_at_ms: now - 30_000, id: 'draft-2-1', path: '/r/recording-2.wav' })],
      },
    });
    const store = new RecordingClockStore(() => now);
    const seen: number[] = [];
    const off = store.subscribe((s) => seen.push(s.elapsedSeconds));
    await flush();
    await flush();
    expect(seen.at(-1)).toBe(30);
    off();
  });

  it('follows capture events and ignores them after the last subscriber left', async () => {
    let now = 10_000;
    const { control } = fakeDesktop({ commands: { recording_clock: null } });
    const store = new RecordingClockStore(() => now);
    const seen: Array<[number, boolean]> = [];
    const off = store.subscribe((s) => seen.push([s.elapsedSeconds, s.paused]));
    await flush();
    control.programEmit('vantor-capture-event', 'STATUS recording 5000');
    await flush();
    expect(seen.at(-1)).toEqual([5, false]);
    now = 12_000;
    control.programEmit('vantor-capture-event', 'STATUS paused');
    await flush();
    expect(seen.at(-1)).toEqual([7, true]);
    off();
    const count = seen.length;
    control.programEmit('vantor-capture-event', 'STATUS resumed');
    await flush();
    expect(seen.length).toBe(count);
  });
});

describe('drafts list', () => {
  it('reads the raw drafts.json bytes and drops entries that do not hold up', async () => {
    const list = [
      draft(),
      draft({ id: 'draft-x-1' }),
      draft({ id: 'draft-2-2', status: 'recovery_failed' }),
      draft({ id: 'draft-3-3', path: '/r/other.flac' }),
      draft({ id: 'draft-4-4', status: 'recording', created_at_ms: 5, path: '/r/recording-4.wav', client: { id: 'c' } }),
      draft({ id: 'draft-5-5', status: 'recording', created_at_ms: 9, path: '/r/recording-5.wav', quality_reported: 'yes' }),
    ];
    const bytes = new TextEncoder().encode(JSON.stringify(list));
    fakeDesktop({ commands: { list_drafts: () => bytes.buffer } });
    const views = await listDraftViews();
    expect(views.map((v) => v.id)).toEqual(['draft-1700000000000-1', 'draft-4-4', 'draft-5-5']);
    expect(views[1].client).toEqual({ id: 'c', label: '', avatar: '' });
    expect(views[2].quality_reported).toBe(false);
    expect(await latestRecordingDraftId()).toBe('draft-5-5');
  });

  it('a failing list reads as empty', async () => {
    fakeDesktop({ commands: { list_drafts: { __error: 'drafts_read_failed' } } });
    expect(await listDraftViews()).toEqual([]);
  });

  it('a failed write logs one recovery line and rethrows, except for an unknown draft', async () => {
    const { control } = fakeDesktop({ commands: { set_draft_title: { __error: 'drafts_save_failed: disk full' } } });
    await expect(setDraftTitle('draft-1-1', 'x')).rejects.toThrow('drafts_save_failed');
    control.setCommand('set_draft_title', { __error: 'draft_not_found' });
    await expect(setDraftTitle('draft-1-1', 'x')).rejects.toThrow('draft_not_found');
    await flush();
    const logs = control.calls.filter((c) => c.cmd === 'log_recording_recovery').map((c) => (c.args as { message: string }).message);
    expect(logs).toEqual(['draft_write_failed field=title reason=drafts_save_failed_disk_full']);
  });

  it('quality buckets', () => {
    expect(qualityBuckets(toDraftView(draft({ recorded_duration_s: 299, quality_flags: ['mic_floor_very_low'] }))!)).toEqual({ duration_bucket: '<5m', mic_floor: 'very_low' });
    expect(qualityBuckets(toDraftView(draft({ recorded_duration_s: null, duration_s: 3600 }))!).duration_bucket).toBe('60m+');
    expect(qualityBuckets(toDraftView(draft({ recorded_duration_s: null, duration_s: 0 }))!).duration_bucket).toBe('unknown');
  });

  it('reason text', () => {
    expect(reasonText({ code: 'x-y z', message: 'm' })).toBe('x_y_z');
    expect(reasonText(new Error('  boom!! '))).toBe('boom');
    expect(reasonText('a'.repeat(80))).toHaveLength(60);
    expect(reasonText({})).toBe('unknown');
  });
});

describe('stop-click stamps', () => {
  it('keeps the later stamp, forgets old ones, validates foreign ones', () => {
    let now = 1_000_000;
    const s = new StopClicks(() => now);
    s.store('recording-1', 990_000);
    s.store('recording-1', 980_000); // earlier: ignored
    expect(s.take('recording-1')).toBe(990_000);
    expect(s.take('recording-1')).toBeNull();
    s.note({ family: 'recording-2', clickedAtMs: 999_000 });
    s.note({ family: 'nope', clickedAtMs: 999_000 });
    s.note({ family: 'recording-3', clickedAtMs: 'x' });
    now += 600_001;
    expect(s.take('recording-2')).toBeNull();
    expect(s.take('nope')).toBeNull();
  });
});

describe('action controller', () => {
  it('runs one action at a time and keeps the optimistic pause until the real value agrees', async () => {
    const a = new ActionController();
    let release!: () => void;
    const pause = vi.fn(() => new Promise<void>((r) => (release = r)));
    const resume = vi.fn(async () => undefined);
    const p = a.requestPauseToggle(pause, resume);
    expect(a.effectivePaused).toBe(true);
    expect(a.actionBusy('pause')).toBe(true);
    expect(await a.runAction('stop', async () => 1)).toBeNull();
    release();
    await p;
    expect(a.effectivePaused).toBe(true);
    a.setRealPaused(true);
    expect(a.effectivePaused).toBe(true);
    await expect(a.requestPauseToggle(pause, async () => Promise.reject(new Error('resume_failed')))).rejects.toThrow();
    expect(a.effectivePaused).toBe(true);
    expect(a.isActionBusy).toBe(false);
  });
});

describe('start', () => {
  it('starts through the program and tells the start failures apart', async () => {
    const { control } = fakeDesktop({ commands: { start_recording: '/r/recording-5.wav', show_privacy_reminder_toast: null } });
    const client = { id: 'c1', label: 'A', avatar: '' };
    expect(await startRecording(client, 'demo', 'widget')).toBe('/r/recording-5.wav');
    expect(control.calls.find((c) => c.cmd === 'start_recording')?.args).toEqual({ mode: 'aec3', client });
    expect(startErrorMessage(new Error('dictation_in_progress'), en)).toBe(en.quickStart.startBlockedDictating);
    expect(startErrorMessage(new Error('already_recording'), en)).toBeNull();
    expect(startErrorMessage(new RecordingError('cancelled'), en)).toBeNull();
    expect(startErrorMessage(new RecordingError('mic_denied'), en)).toBe(en.tray.startFailed);
    expect(startErrorMessage(new Error('recordings_dir_missing'), en)).toBe(en.tray.startFailed);
  });

  it('outside the program a start without a client is unsupported', async () => {
    noDesktop();
    await expect(startRecording(null, 'real', 'sidebar')).rejects.toMatchObject({ code: 'unsupported' });
  });

  describe('outside the program, through the page\'s browser road', () => {
    const client = { id: 'c1', label: 'A', avatar: '' };
    async function browserFlag(on: boolean) {
      setAnalyticsConfigForTests({ key: 'phc_test', host: 'https://ingest.test', debug: false });
      localStorage.setItem(FLAG_CACHE_KEY, JSON.stringify({ flags: { 'vantor-browser-recording': on }, fetchedAt: Date.now(), distinctId: 'u1' }));
      await loadFlags('u1');
    }
    afterEach(() => {
      resetFlags();
      setAnalyticsConfigForTests(null);
    });
    const road = (over: Partial<BrowserRoad> = {}): BrowserRoad => ({ record: vi.fn(async () => undefined), handOff: vi.fn(async () => 'cancel' as const), ...over });

    it.each([
      // flag, client, hand-off answer, expected code ('' = recording here started)
      [true, true, 'cancel', ''],
      [true, false, 'cancel', 'unsupported'],
      [false, true, 'app', 'handed_off'],
      [false, true, 'cancel', 'cancelled'],
      [false, false, 'app', 'cancelled'],
    ] as const)('browser recording %s, client %s, hand-off %s → %s', async (flag, withClient, answer, code) => {
      noDesktop();
      await browserFlag(flag);
      const r = road({ handOff: vi.fn(async () => answer) });
      const started = startRecording(withClient ? client : null, 'real', 'main', { browserRoad: r });
      if (code === '') await expect(started).resolves.toBe('');
      else await expect(started).rejects.toMatchObject({ code });
      expect(r.record).toHaveBeenCalledTimes(code === '' ? 1 : 0);
      expect(r.handOff).toHaveBeenCalledTimes(!flag && withClient ? 1 : 0);
      if (!flag && withClient) expect(r.handOff).toHaveBeenCalledWith('c1');
    });

    it("a refused microphone keeps the recorder's code, and without a road nothing starts", async () => {
      noDesktop();
      await browserFlag(true);
      const r = road({ record: vi.fn(async () => Promise.reject(new RecordingError('mic_denied'))) });
      await expect(startRecording(client, 'real', 'main', { browserRoad: r })).rejects.toMatchObject({ code: 'mic_denied' });
      await expect(startRecording(client, 'real', 'main')).rejects.toMatchObject({ code: 'cancelled' });
    });
  });

  it('the privacy reminder shows once, only for a real client without sessions', async () => {
    const { control } = fakeDesktop({ commands: { show_privacy_reminder_toast: null } });
    const c = { id: 'c9', label: 'A', avatar: '' };
    expect(await runPrivacyReminder(c, 'real', async () => 0)).toBe(true);
    expect(await runPrivacyReminder(c, 'real', async () => 0)).toBe(false);
    expect(localStorage.getItem(privacyReminderKey('c9'))).toBe('1');
    expect(await runPrivacyReminder({ ...c, id: 'c10' }, 'real', async () => 3)).toBe(false);
    expect(await runPrivacyReminder({ ...c, id: 'c11' }, 'demo', async () => 0)).toBe(false);
    await flush();
    expect(control.calls.filter((x) => x.cmd === 'show_privacy_reminder_toast')).toHaveLength(1);
  });
});
