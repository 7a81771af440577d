// The main window's note-ready duty: clicks on note alerts open the note or the client recap.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '@testing-library/react';
import { fakeDesktop, flush, noDesktop } from '../helpers';
import { NoteReadyPoller, shownSession } from '@/features/noteReady/components/NoteReadyPoller';

const router = { push: vi.fn(async (_path: string) => true), asPath: '/' };
vi.mock('next/router', () => ({ useRouter: () => router }));

afterEach(() => {
  cleanup();
  noDesktop();
  router.push.mockClear();
});

describe('note-ready duty of the main window', () => {
  it('a note alert opens the session, a client-recap alert opens its sharing view', async () => {
    const { control } = fakeDesktop({ commands: { reveal_main_window: null, 'plugin:notification|register_listener': null } });
    // Two recap offers declined in a row; taking one from the notification ends that streak.
    localStorage.setItem('vantor:vaxo-recap-prompt', JSON.stringify({ streak: 2, clients: { c1: { declines: 1, copiedAt: null } } }));
    const streak = () => (JSON.parse(localStorage.getItem('vantor:vaxo-recap-prompt') ?? '{}') as { streak?: number }).streak;
    render(<NoteReadyPoller />);
    await flush();
    control.programEmit('notification://action-performed', { extra: { sessionId: 's 1', telemetrySessionId: 't1' } });
    await vi.waitFor(() => expect(router.push).toHaveBeenCalledTimes(1));
    expect(streak()).toBe(2);
    control.programEmit('notification://action-performed', { extra: { sessionId: 's2', recap: 'client' } });
    await vi.waitFor(() => expect(router.push.mock.calls.map((c) => c[0])).toEqual(['/sessions/s%201', '/sessions/s2?share=client&from=vaxo_prompt']));
    expect(streak()).toBe(0);
    localStorage.clear();
  });

  it('other windows leave it alone', async () => {
    const { control } = fakeDesktop({ label: 'tray', commands: { reveal_main_window: null, 'plugin:notification|register_listener': null } });
    render(<NoteReadyPoller />);
    await flush();
    control.programEmit('notification://action-performed', { extra: { sessionId: 's1' } });
    await flush();
    expect(router.push).not.toHaveBeenCalled();
    expect(control.calls.map((c: { cmd: string }) => c.cmd)).not.toContain('plugin:notification|register_listener');
  });

  it.each([
    ['/sessions/abc', 'abc'],
    ['/sessions/a%20b?tab=note', 'a b'],
    ['/sessions/[id]', null],
    ['/clients/abc', null],
    ['/', null],
  ])('%s shows session %s', (path, id) => expect(shownSession(path)).toBe(id));
});
