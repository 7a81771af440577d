// The main window's dock runs the news over its strip and follows the recording from capture lines.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { resetToastsForTests, showToast } from '@/lib/toast';
import { AssistantRoot } from '@/features/assistant/dock/AssistantRoot';
import { CALL_CAUGHT_KEY, FIRST_NOTE_KEY } from '@/features/assistant/news/memory';
import { AUTOSTART_TIP_KEY } from '@/features/assistant/news/runner';
import { fakeDesktop, noDesktop } from '../helpers';
import { makeStore } from './conversationKit';

let control: ReturnType<typeof fakeDesktop>['control'];

beforeEach(() => {
  vi.useFakeTimers();
  // Well past the quiet minute after launch.
  vi.setSystemTime(performance.timeOrigin + 3_600_000);
  localStorage.setItem(FIRST_NOTE_KEY, '1');
  localStorage.setItem(CALL_CAUGHT_KEY, String(performance.timeOrigin));
  ({ control } = fakeDesktop({
    commands: { get_meeting_detection_enabled: true, 'plugin:autostart|is_enabled': false, 'plugin:autostart|enable': null, recording_clock: null },
  }));
});
afterEach(() => {
  cleanup();
  noDesktop();
  vi.useRealTimers();
  resetToastsForTests();
  localStorage.clear();
});

function dock() {
  const h = makeStore();
  h.store.useScreen('client', { kind: 'client', clientId: 'a', clientName: 'Anna' });
  h.store.restoreOpen(false);
  const view = render(<AssistantRoot store={h.store} strings={en} navigate={vi.fn()} openLink={vi.fn()} />);
  return { ...h, view };
}

const wait = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
/** Lets the program's answers and the listeners' registration land before the news first looks. */
const settle = () =>
  act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
const strip = () => document.querySelector('.vx-strip')?.textContent ?? '';

describe('news in the dock', () => {
  it('offers start at login after a caught call, and turning it on is remembered', async () => {
    dock();
    await wait(2_500);
    expect(strip()).toContain(en.news.autostart);
    fireEvent.click(screen.getByRole('button', { name: en.news.turnOn }));
    await wait(10);
    expect(control.calls.some((c) => c.cmd === 'plugin:autostart|enable')).toBe(true);
    expect(localStorage.getItem(AUTOSTART_TIP_KEY)).toBe('1');
    expect(strip()).toContain(en.news.autostartOn);
  });

  it('says nothing before the first note', async () => {
    localStorage.removeItem(FIRST_NOTE_KEY);
    dock();
    await wait(40_000);
    expect(strip()).not.toContain(en.news.autostart);
  });

  it('holds quiet toasts and the news while a recording runs, and tells what was held after it', async () => {
    dock();
    await settle();
    act(() => control.programEmit('vantor-capture-event', 'STATUS recording 1765000000000'));
    act(() => showToast({ title: 'Saved', color: 'positive' }));
    await wait(30_000);
    expect(strip()).toBe('');
    act(() => control.programEmit('vantor-capture-event', 'STATUS stopped /rec/a.wav'));
    await wait(10);
    expect(strip()).toContain(en.strip.held);
    expect(strip()).toContain('Saved');
  });

  it('follows a recording already running when the dock mounts', async () => {
    control.setCommand('recording_clock', { elapsedSeconds: 12, paused: false });
    dock();
    await settle();
    act(() => showToast({ title: 'Saved', color: 'positive' }));
    await wait(30_000);
    expect(strip()).toBe('');
  });

  it('leaves no timers behind once the dock is gone', async () => {
    const d = dock();
    await wait(2_500);
    expect(strip()).toContain(en.news.autostart);
    d.view.unmount();
    // The strip hands its queue on after its grace period.
    await wait(2_000);
    expect(vi.getTimerCount()).toBe(0);
  });
});
