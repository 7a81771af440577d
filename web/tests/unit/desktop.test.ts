import { afterEach, describe, expect, it, vi } from 'vitest';
import { emit, invoke, invokeOr, listen } from '@/desktop';
import { isDesktopShell, isMainWindow } from '@/desktop/shell';
import { isSafeNavigatePath, normalizeMenuAction } from '@/desktop/menu';
import { normalizePerfFlags, perfBits, perfShortList, perfFlag, resetPerfFlagsForTests, startPerfFlagPush } from '@/desktop/perfFlags';
import { listenDeepLinks, listenSessionLinks, parseDeepLink } from '@/desktop/deepLinks';
import { createMemoryBus, createMemoryState, installFakeIpc } from '../../fakes/desktop/fake-ipc.js';
import { fakeDesktop, flush, noDesktop } from './helpers';
import { resetFlags } from '@/analytics/flags';

afterEach(() => {
  noDesktop();
  resetPerfFlagsForTests();
  sessionStorage.clear();
  vi.useRealTimers();
});

describe('bridge presence', () => {
  it('is absent in an ordinary browser and every call fails cleanly', async () => {
    noDesktop();
    expect(isDesktopShell()).toBe(false);
    await expect(invoke('get_theme')).rejects.toThrow('not_in_desktop');
    expect(await invokeOr('get_theme', undefined, 'fallback')).toBe('fallback');
    expect(listen('x', () => undefined)).toBeTypeOf('function');
  });

  it('knows its window', () => {
    fakeDesktop({ label: 'tray' });
    expect(isDesktopShell()).toBe(true);
    expect(isMainWindow()).toBe(false);
  });
});

describe('commands', () => {
  it('passes the error code through as the error text', async () => {
    fakeDesktop({ commands: { start_recording: { __error: 'already_recording' } } });
    await expect(invoke('start_recording', { mode: 'aec3', client: null })).rejects.toThrow(/already_recording/);
  });

  it('sends camelCase arguments and raw bodies with headers as given', async () => {
    const { control } = fakeDesktop({ commands: { persist_imported_audio_chunk: null } });
    const bytes = new Uint8Array([1, 2, 3]);
    await invoke('persist_imported_audio_chunk', bytes, { 'x-handle': '17.mp3' });
    expect(control.calls.at(-1)).toEqual({ cmd: 'persist_imported_audio_chunk', args: bytes, headers: { 'x-handle': '17.mp3' } });
  });
});

describe('events', () => {
  it('reaches every window, or only the target label', async () => {
    const bus = createMemoryBus();
    const state = createMemoryState();
    const other = installFakeIpc({ label: 'tray', bus, state, target: {} });
    const seenByTray: unknown[] = [];
    other.transport.listen('vantor-menu-action', (e) => seenByTray.push(e.payload));
    fakeDesktop({ bus, state });
    const seenHere: unknown[] = [];
    const off = listen('vantor-menu-action', (p) => seenHere.push(p));
    await flush();
    await emit('vantor-menu-action', { action: 'about' });
    await emit('vantor-menu-action', { action: 'check_updates' }, { label: 'main' });
    await flush();
    expect(seenHere).toEqual([{ action: 'about' }, { action: 'check_updates' }]);
    expect(seenByTray).toEqual([{ action: 'about' }]);
    off();
  });

  it('removes a registration that completes after the component is gone', async () => {
    const { control } = fakeDesktop();
    const off = listen('vantor-theme', () => undefined);
    off();
    await flush();
    expect(control.listenerCount('vantor-theme')).toBe(0);
  });

  it('retries an unregister that throws while the window closes', async () => {
    vi.useFakeTimers();
    let attempts = 0;
    window.__VANTOR_IPC__ = {
      label: 'main',
      invoke: async () => null,
      emit: () => undefined,
      listen: () => () => {
        attempts += 1;
        if (attempts < 3) throw new Error('closing');
      },
    };
    const off = listen('x', () => undefined);
    await vi.advanceTimersByTimeAsync(0);
    off();
    await vi.advanceTimersByTimeAsync(400);
    expect(attempts).toBe(3);
  });
});

describe('menu actions', () => {
  it.each([
    [{ action: 'locale', locale: 'it' }, { action: 'locale', locale: 'en' }],
    [{ action: 'locale', locale: 'fr' }, { action: 'locale', locale: 'fr' }],
    [{ action: 'theme', theme: 'dark' }, { action: 'theme', theme: 'dark' }],
    [{ action: 'theme', theme: 'blue' }, null],
    [{ action: 'open_client', clientId: 'c1' }, { action: 'open_client', clientId: 'c1' }],
    [{ action: 'test_auth', extra: 1 }, { action: 'test_auth' }],
    [{ action: 'reboot' }, null],
    ['about', null],
  ])('%j -> %j', (payload, expected) => expect(normalizeMenuAction(payload)).toEqual(expected));

  it.each([
    ['/clients/1', true],
    ['//evil.example/x', false],
    ['/a\\b', false],
    ['https://x', false],
  ])('navigate %s allowed: %s', (p, ok) => expect(isSafeNavigatePath(p)).toBe(ok));
});

describe('perf flags', () => {
  it('normalizes maps, bit strings and the short list', () => {
    const m = normalizePerfFlags({ 'vantor-perf-lowmem': true, 'vantor-perf-telemetry': 'yes', 'vantor-perf-async-start': true });
    expect(perfBits(m)).toBe('00001010');
    expect(perfShortList(m)).toBe('async-start,lowmem');
  });

  it('reads false until the program answers, then follows its events', async () => {
    const { control } = fakeDesktop();
    control.patchState({ perf: { 'vantor-perf-lowmem': true } });
    expect(perfFlag('vantor-perf-lowmem')).toBe(false);
    await flush();
    await flush();
    expect(perfFlag('vantor-perf-lowmem')).toBe(true);
    control.programEmit('vantor-perf-flags', { 'vantor-perf-lowmem': false, 'vantor-perf-light-widget': true });
    await flush();
    expect(perfFlag('vantor-perf-lowmem')).toBe(false);
    expect(perfFlag('vantor-perf-light-widget')).toBe(true);
  });

  it('main window pushes the flag map; a refused push is retried at the next change', async () => {
    let fail = true;
    const { control } = fakeDesktop({
      commands: { set_perf_flags: () => (fail ? { __error: 'nope' } : null) },
    });
    const stop = startPerfFlagPush();
    await flush();
    const pushes = () => control.calls.filter((c) => c.cmd === 'set_perf_flags').length;
    expect(pushes()).toBe(1);
    fail = false;
    // A flag change with the same bits: pushed again only because the failed push was forgotten.
    resetFlags();
    await flush();
    expect(pushes()).toBe(2);
    resetFlags();
    await flush();
    expect(pushes()).toBe(2);
    expect(control.calls.at(-1)!.args).toEqual({ flags: normalizePerfFlags({}) });
    stop();
  });
});

describe('deep links', () => {
  it('parses host, path and query (fragment fields too)', () => {
    const l = parseDeepLink('vantor://auth/callback?code=abc#token_hash=t')!;
    expect([l.host, l.path, l.query.get('code'), l.query.get('token_hash')]).toEqual(['auth', '/callback', 'abc', 't']);
    expect(parseDeepLink('https://x/y')).toBeNull();
  });

  it('hands each URL of its host to the feature once, launch links included', async () => {
    const { control } = fakeDesktop({ launchUrls: ['vantor://record?handoff=1', 'vantor://open'] });
    const got: string[] = [];
    const stop = listenDeepLinks('record', (l, origin) => got.push(`${origin}:${l.url}`));
    await vi.waitFor(() => expect(got).toHaveLength(1));
    control.programEmit('deep-link://new-url', ['vantor://record?handoff=1', 'vantor://record?handoff=2']);
    control.programEmit('deep-link://new-url', ['vantor://record?handoff=2']);
    await flush();
    expect(got).toEqual(['launch:vantor://record?handoff=1', 'new:vantor://record?handoff=2']);
    stop();
  });

  it('a session launch link opens once per page session, not again after a reload', async () => {
    const url = 'vantor://session?id=0f8fad5b-d9cb-469f-a165-70867728950e';
    fakeDesktop({ launchUrls: [url] });
    const opened: string[] = [];
    let stop = listenSessionLinks((id) => opened.push(id));
    await flush();
    await flush();
    stop();
    stop = listenSessionLinks((id) => opened.push(id));
    await flush();
    await flush();
    stop();
    expect(opened).toEqual(['0f8fad5b-d9cb-469f-a165-70867728950e']);
  });

  it('ignores the launch URL arriving again within 5 s, and bad ids', async () => {
    const url = 'vantor://session?id=0F8FAD5B-D9CB-469F-A165-70867728950E';
    const { control } = fakeDesktop({ launchUrls: [url] });
    const opened: string[] = [];
    const stop = listenSessionLinks((id) => opened.push(id));
    await flush();
    await flush();
    control.programEmit('deep-link://new-url', [url, 'vantor://session?id=nope']);
    await flush();
    expect(opened).toHaveLength(1);
    stop();
  });
});

describe('platform branch', () => {
  it('Linux takes the Windows branch; only macOS differs; outside the program it is the web', async () => {
    const { platformBranch } = await import('@/desktop/shell');
    noDesktop();
    expect(platformBranch('linux')).toBe('web');
    fakeDesktop();
    expect([platformBranch('linux'), platformBranch(null), platformBranch('macos')]).toEqual(['windows', 'windows', 'macos']);
  });

  it.each([
    ['Linux x86_64', 'vantor-dictation-windows'],
    ['Win32', 'vantor-dictation-windows'],
    ['MacIntel', 'vantor-dictation'],
    ['', 'vantor-dictation-windows'],
  ])('dictation on platform "%s" follows the flag %s, in the dock too', async (platform, flag) => {
    const { dictationFlag } = await import('@/desktop/shell');
    const { dictationEnabled } = await import('@/features/assistant/dictation/usePushToTalk');
    expect(dictationFlag(platform)).toBe(flag);
    const spy = vi.spyOn(navigator, 'platform', 'get').mockReturnValue(platform);
    try {
      const asked: string[] = [];
      const only = (name: string) => (asked.push(name), name === flag);
      noDesktop();
      expect(dictationEnabled(only)).toBe(false);
      fakeDesktop();
      expect(dictationEnabled(only)).toBe(true);
      expect(dictationEnabled((name) => name !== flag)).toBe(false);
      expect(asked).toEqual([flag]);
    } finally {
      spy.mockRestore();
    }
  });
});
