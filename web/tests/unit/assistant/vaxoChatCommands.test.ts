// The chat window's lines go to the commands first, as in the dock: what a command opens comes up
// in the main window, and a command that navigates closes the embedded dialog (never pinned).
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MENU_ACTION_EVENT } from '@/desktop/menu';
import { PANEL_KEY } from '@/features/assistant/dock/panel';
import { fakeDesktop, flush, noDesktop } from '../helpers';
import { createMemoryBus, createMemoryState, installFakeIpc } from '../../../fakes/desktop/fake-ipc.js';

vi.mock('@/analytics/flags', async (original) => {
  const real = await original<typeof import('@/analytics/flags')>();
  const on = new Set(['vantor-ask', 'vantor-ask-commands']);
  return { ...real, flagOn: (name: string) => on.has(name) || real.flagOn(name) };
});

const { chatAssistant } = await import('@/features/assistant/vaxoChat/chatAssistant');

type Made = ReturnType<typeof chatAssistant>;
let made: Made | null = null;
let received: unknown[];
let chat: ReturnType<typeof fakeDesktop>;

beforeEach(() => {
  localStorage.clear();
  const bus = createMemoryBus();
  const state = createMemoryState();
  // The main window hears the menu actions sent to it.
  const main = installFakeIpc({ label: 'main', bus, state, target: {} });
  received = [];
  main.transport.listen(MENU_ACTION_EVENT, (e: { payload: unknown }) => void received.push(e.payload));
  chat = fakeDesktop({ label: 'vaxo-chat', bus, state });
});
afterEach(() => {
  made?.dispose();
  made = null;
  noDesktop();
});

async function send(line: string) {
  made = made ?? chatAssistant('user-1', 'en');
  made.store.open('widget');
  await made.store.send(line, 'typed');
  await vi.waitFor(() => expect(made!.actions.lastActionId()).not.toBeNull());
  const thread = made.store.get().thread.messages;
  return { thread, open: made.store.get().open };
}

const calls = (cmd: string) => chat.control.calls.filter((c: { cmd: string }) => c.cmd === cmd).length;

describe('commands in the chat window', () => {
  it('a navigating command brings the main window forward, sends it there and closes the dialog', async () => {
    // Even with the main window's dialog pinned beside its page.
    localStorage.setItem(PANEL_KEY, JSON.stringify({ mode: 'pinned' }));
    const { thread, open } = await send('open schedule');
    await vi.waitFor(() => expect(received).toHaveLength(1));
    expect(received[0]).toMatchObject({ action: 'navigate' });
    const path = (received[0] as { path: string }).path;
    expect(new URL(path, 'http://x').searchParams.get('nav')).toBe('schedule');
    expect(calls('reveal_main_window')).toBe(1);
    expect(open).toBe(false);
    expect(thread.map((m) => m.role)).toEqual(['user', 'action']);
  });

  it('a command that opens nothing keeps the dialog and the main window where they are', async () => {
    const { thread, open } = await send('switch to dark mode');
    await flush();
    expect(open).toBe(true);
    expect(received).toEqual([]);
    expect(calls('reveal_main_window')).toBe(0);
    expect(thread.map((m) => m.role)).toEqual(['user', 'action']);
  });
});
