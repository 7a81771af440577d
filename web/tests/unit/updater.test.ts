import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { UpdateController, UPDATER_TOAST_KEY, type UpdaterDeps } from '@/features/updater/lib/controller';
import { captureLineBusy } from '@/features/updater/lib/audioBusy';
import { markSeen, needsReleaseNotes, versionLower, LAST_SEEN_KEY } from '@/lib/versions';
import * as updater from '@/desktop/plugins/updater';
import { invoke, invokeOr } from '@/desktop';
import { getStrings } from '@/i18n';
import type { Toast } from '@/lib/toast';
import { draftRow, fakeDesktop, flush, noDesktop } from './helpers';
import { listDraftViews } from '@/features/recording/lib/drafts';

let now = 1_000_000;
let toasts: Toast[];

function controller(overrides: Partial<UpdaterDeps> = {}) {
  const deps: UpdaterDeps = {
    supported: () => true,
    check: () => updater.check(),
    download: (v, cb) => updater.download(v, cb),
    install: (v) => updater.install(v),
    relaunch: () => invoke('plugin:process|restart'),
    listDrafts: listDraftViews,
    recordingClock: () => invokeOr('recording_clock', undefined, null),
    strings: () => getStrings('en'),
    showToast: (t) => toasts.push(t),
    hideToast: () => undefined,
    assistantHostsToasts: () => false,
    releaseNotesCheck: () => undefined,
    downloadSite: 'vantor.app',
    openDownloadSite: () => undefined,
    log: () => undefined,
    now: () => now,
    ...overrides,
  };
  return new UpdateController(deps);
}

const messages = () => toasts.map((t) => t.message);
/** Texts bind short words with no-break spaces; compared as plain sentences. */
const nb = (s: string | null | undefined) => (s ?? '').replace(/\u00a0/g, ' ');

beforeEach(() => {
  toasts = [];
  now = 1_000_000;
  localStorage.clear();
});
afterEach(() => noDesktop());

describe('capture lines and busy', () => {
  it.each([
    ['STATUS recording', true],
    ['STATUS recording 1718000000000', true],
    ['STATUS starting', true],
    ['STATUS processing /r/recording-1.wav', true],
    ['STATUS stopped /r/recording-1.flac', false],
    ['STATUS failed x', false],
    ['STATUS idle', false],
    ['STATUS ready', false],
    ['LEVEL 0.3', null],
    ['STATUS paused', null],
  ])('%s -> %s', (line, busy) => expect(captureLineBusy(line)).toBe(busy));
});

describe('update flow', () => {
  it('defers a download found while recording and fetches it once the recording and upload end', async () => {
    const { control } = fakeDesktop();
    control.patchState({ update: { version: '0.40.0' } });
    const c = controller();
    c.onCaptureLine('STATUS recording 1718000000000');
    c.setUploadBusy(true);
    expect(await c.manualCheck()).toBeNull();
    expect(c.state.kind).toBe('deferred');
    expect(messages()).toContain(getStrings('en').updater.downloadDeferred);
    c.onCaptureLine('STATUS stopped /r/recording-1.flac');
    expect(c.state.kind).toBe('deferred');
    c.setUploadBusy(false);
    await vi.waitFor(() => expect(c.state.kind).toBe('ready'));
  });

  it('tracks download progress and ends ready', async () => {
    const { control } = fakeDesktop();
    control.patchState({ update: { version: '0.40.0' }, downloadChunks: [100, 250] });
    const c = controller();
    const seen: unknown[] = [];
    c.subscribe(() => seen.push(c.state.kind === 'downloading' ? c.state.downloadedBytes : c.state.kind));
    await c.manualCheck();
    expect(seen).toEqual([0, 0, 100, 350, 'ready']);
    expect(toasts.every((t) => t.key === UPDATER_TOAST_KEY)).toBe(true);
  });

  it('refuses "Update & restart" while a recording runs and changes nothing', async () => {
    const { control } = fakeDesktop();
    control.patchState({ update: { version: '0.40.0' } });
    const c = controller();
    await c.manualCheck();
    expect(c.state.kind).toBe('ready');
    // The recording started without this window seeing its line: the clock still tells.
    control.patchState({ clock: { startedAtMs: 1, paused: false, pausedAtMs: null, pausedTotalMs: 0 } });
    expect(await c.install()).toBe(false);
    expect(c.state.kind).toBe('ready');
    expect(messages().at(-1)).toBe(getStrings('en').updater.installBusy);
    expect(control.state().installed).toEqual([]);
    expect(control.state().relaunched).toBe(0);
  });

  it('counts drafts in recording or processing as busy at start', async () => {
    const { control } = fakeDesktop();
    control.patchState({ drafts: [draftRow(1, { status: 'processing' })], update: { version: '0.40.0' } });
    const c = controller();
    await c.primeAudio();
    expect(c.audioBusy()).toBe(true);
    await c.startup('0.39.0');
    expect(c.state.kind).toBe('deferred');
  });

  it('installs by itself only after five minutes away, and never while focused', async () => {
    const { control } = fakeDesktop();
    control.patchState({ update: { version: '0.40.0' } });
    const c = controller();
    await c.startup('0.39.0');
    expect(c.state.kind).toBe('ready');
    c.setFocused(true);
    now += 3_600_000;
    await c.autoInstallTick();
    expect(control.state().installed).toEqual([]);
    c.setFocused(false);
    now += 299_000;
    await c.autoInstallTick();
    expect(control.state().installed).toEqual([]);
    now += 1_000;
    await c.autoInstallTick();
    expect(control.state().installed).toEqual(['0.40.0']);
    expect(control.state().relaunched).toBe(1);
    expect(toasts).toEqual([]);
  });

  it('does not retry a failed silent install, but a manual install still runs', async () => {
    const { control } = fakeDesktop();
    control.patchState({ update: { version: '0.40.0' }, installFails: true });
    const c = controller();
    await c.startup('0.39.0');
    c.setFocused(false);
    now += 400_000;
    await c.autoInstallTick();
    expect(c.state.kind).toBe('ready');
    control.patchState({ installFails: false });
    await c.autoInstallTick();
    expect(control.state().installed).toEqual([]);
    expect(await c.install()).toBe(true);
    expect(control.state().installed).toEqual(['0.40.0']);
  });

  it('answers the manual check by state, and "unsupported" outside the main window', async () => {
    fakeDesktop();
    const s = getStrings('en').updater;
    expect(await controller().manualCheck(true)).toBe(s.upToDate);
    expect(await controller({ supported: () => false }).manualCheck(true)).toBe(s.unsupported);
    expect(await controller({ check: () => Promise.reject(new Error('x')) }).manualCheck(true)).toBe(s.failed);
    expect(toasts).toEqual([]);
  });

  it('ignores progress of an abandoned download', async () => {
    fakeDesktop();
    let late: ((e: updater.DownloadEvent) => void) | null = null;
    let fail: (() => void) | null = null;
    const c = controller({
      download: (_v, cb) =>
        new Promise((_res, rej) => {
          late = cb;
          fail = () => rej(new Error('net'));
        }),
    });
    void c.offer({ version: '0.40.0' }, 'background');
    await flush();
    fail!();
    await flush();
    expect(c.state.kind).toBe('idle');
    late!({ event: 'Progress', data: { chunkLength: 5 } });
    expect(c.state.kind).toBe('idle');
  });
});

describe('a program that cannot install updates itself', () => {
  it('downloads nothing, names the new version and where to get it, and keeps checking', async () => {
    const { control } = fakeDesktop();
    control.patchState({ update: { version: '0.40.0', installable: false } });
    const download = vi.fn(async () => undefined);
    const install = vi.fn(async () => undefined);
    const opened: string[] = [];
    const c = controller({ download, install, openDownloadSite: () => void opened.push('site') });
    await c.startup('0.39.0');
    expect(c.state.kind).toBe('manual');
    expect(toasts).toEqual([]);  // found in the background: the notice tells, no toast

    // An hour later the check runs again (the manifest only) and still downloads nothing.
    control.patchState({ update: { version: '0.41.0', installable: false } });
    now += 3_600_000;
    await c.backgroundCheck(false);
    expect(c.state.kind === 'manual' && c.state.version).toBe('0.41.0');
    await c.autoInstallTick();
    expect(await c.install()).toBe(false);
    expect(download).not.toHaveBeenCalled();
    expect(install).not.toHaveBeenCalled();

    const text = 'Vantor v0.41.0 is available. Download the new version from vantor.app.';
    expect(nb(await c.manualCheck())).toBe(text);
    const toast = toasts.at(-1)!;
    expect(toast.key).toBe(UPDATER_TOAST_KEY);
    expect(nb(toast.message)).toBe(text);
    expect(toast.actions?.map((a) => a.label)).toEqual(['Download']);
    toast.actions![0].onClick();
    expect(opened).toEqual(['site']);
    expect(nb(await c.manualCheck(true))).toBe(text);
  });

  it('a manual check that finds it says so at once, in the silent form too', async () => {
    const { control } = fakeDesktop();
    control.patchState({ update: { version: '0.40.0', installable: false } });
    const download = vi.fn(async () => undefined);
    const c = controller({ download });
    expect(await c.manualCheck()).toBeNull();
    expect(messages().map(nb)).toEqual(['Vantor v0.40.0 is available. Download the new version from vantor.app.']);
    const silent = controller({ download });
    expect(nb(await silent.manualCheck(true))).toBe('Vantor v0.40.0 is available. Download the new version from vantor.app.');
    await flush();
    expect(silent.state.kind).toBe('manual');
    expect(download).not.toHaveBeenCalled();
  });
});

describe("the main window's controller", () => {
  it('reads the drafts as the program answers them, as bytes: a recording makes audio busy', async () => {
    vi.resetModules();
    const drafts = [draftRow(1, { status: 'recording', path: '/rec/recording-1.wav' })];
    fakeDesktop({ commands: { list_drafts: () => new TextEncoder().encode(JSON.stringify(drafts)).buffer } });
    const { getUpdateController } = await import('../../src/features/updater/instance');
    const c = getUpdateController();
    await c.primeAudio();
    expect(c.audioBusy()).toBe(true);
  });
});

describe('release notes marker', () => {
  it('compares the first three numbers; unparsable never lower', () => {
    expect(versionLower('0.39.0', '0.40.0')).toBe(true);
    expect(versionLower('1.2', '1.2.0-beta')).toBe(false);
    expect(versionLower('garbage', '1.0.0')).toBe(false);
    expect(versionLower('1.10.0', '1.9.9')).toBe(false);
  });

  it('a fresh install offers nothing; the next version offers once', () => {
    expect(needsReleaseNotes('0.39.0')).toBe(false);
    expect(localStorage.getItem(LAST_SEEN_KEY)).toBe('0.39.0');
    expect(needsReleaseNotes('0.40.0')).toBe(true);
    markSeen('0.40.0');
    expect(needsReleaseNotes('0.40.0')).toBe(false);
    markSeen('0.30.0');
    expect(localStorage.getItem(LAST_SEEN_KEY)).toBe('0.40.0');
  });
});
