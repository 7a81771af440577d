// The on-device speech model's download as the dock shows it: the program's progress events turn
// the dictation badge into a ring with the percentage, and a dictation that ends before the model
// is there says the model is downloading instead of "Transcribing…".
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { resetToastsForTests } from '@/lib/toast';
import { DictationModel, readProgress } from '@/features/assistant/dictation/model';
import { fakeDesktop, noDesktop } from '../helpers';
import { makeStore } from './conversationKit';

vi.mock('@/analytics/flags', async (original) => {
  const real = await original<typeof import('@/analytics/flags')>();
  const on = new Set(['vantor-dictation', 'vantor-dictation-windows']);
  return { ...real, flagOn: (name: string) => on.has(name) || real.flagOn(name) };
});

const { AssistantRoot } = await import('@/features/assistant/dock/AssistantRoot');

afterEach(() => {
  cleanup();
  noDesktop();
  resetToastsForTests();
  localStorage.clear();
});

const PROGRESS = 'vantor-dictation-progress';
const ring = (pct: number) => en.dictation.modelReady(pct);

/** The docked assistant in the desktop program; `stop` answers `dictation_stop`. */
async function dock(o: { prepare?: unknown; stop?: () => Promise<string> } = {}) {
  const { control } = fakeDesktop({
    commands: { dictation_prepare: o.prepare ?? null, dictation_start: null, dictation_stop: o.stop ?? (async () => '') },
  });
  const h = makeStore();
  h.store.restoreOpen(false);
  render(<AssistantRoot store={h.store} strings={en} navigate={vi.fn()} openLink={vi.fn()} />);
  // The progress is followed before the model is asked for.
  await vi.waitFor(() => expect(control.calls.some((c: { cmd: string }) => c.cmd === 'dictation_prepare')).toBe(true));
  expect(control.listenerCount(PROGRESS)).toBe(1);
  const emit = (p: unknown) => act(() => control.programEmit(PROGRESS, p));
  return { control, store: h.store, emit };
}

describe('the model state', () => {
  it.each<[string, unknown, ReturnType<typeof readProgress>]>([
    ['a download under way', { pct: 42, ready: false, failed: false }, { pct: 42, ready: false, failed: false }],
    ['ready', { pct: 100, ready: true, failed: false }, { pct: 100, ready: true, failed: false }],
    ['failed', { pct: 17, ready: false, failed: true }, { pct: 17, ready: false, failed: true }],
    ['a fraction is rounded', { pct: 41.6, ready: false, failed: false }, { pct: 42, ready: false, failed: false }],
    ['beyond the scale is held to it', { pct: 140, ready: false, failed: false }, { pct: 100, ready: false, failed: false }],
    ['no percentage', { ready: true, failed: false }, null],
    ['flags that are not flags', { pct: 10, ready: 'yes', failed: false }, null],
    ['not an object', 42, null],
  ])('%s', (_n, payload, state) => {
    expect(readProgress(payload)).toEqual(state);
  });

  it('starts downloading in the program and ready in a browser; a refused preparation is a failure', () => {
    expect(new DictationModel(false).state).toEqual({ pct: 100, ready: true, failed: false });
    const desktop = new DictationModel(true);
    expect(desktop.state).toEqual({ pct: 0, ready: false, failed: false });
    desktop.progress({ pct: 'x' });
    expect(desktop.state.pct).toBe(0);
    desktop.prepareFailed();
    expect(desktop.state).toEqual({ pct: 0, ready: false, failed: true });
    desktop.progress({ pct: 100, ready: true, failed: false });
    desktop.prepareFailed();
    expect(desktop.state.ready).toBe(true);
    expect(desktop.state.failed).toBe(false);
  });
});

describe('the dock while the model downloads', () => {
  it('the badge is a ring with the percentage until the model is ready', async () => {
    const d = await dock();
    expect(screen.getByRole('button', { name: ring(0) })).toBeTruthy();
    d.emit({ pct: 42, ready: false, failed: false });
    const badge = screen.getByRole('button', { name: ring(42) });
    expect(badge.getAttribute('title')).toBe('Getting dictation ready, 42%. You can speak already');
    d.emit({ nonsense: true });
    expect(screen.getByRole('button', { name: ring(42) })).toBeTruthy();
    d.emit({ pct: 100, ready: true, failed: false });
    expect(screen.queryByRole('button', { name: ring(100) })).toBeNull();
    expect(screen.getByRole('button', { name: /Dictate/ }).textContent).toContain('Space');
  });

  it('a failed download shows the plain badge again', async () => {
    const d = await dock();
    d.emit({ pct: 63, ready: false, failed: true });
    expect(screen.queryByRole('button', { name: ring(63) })).toBeNull();
    expect(screen.getByRole('button', { name: /Dictate/ })).toBeTruthy();
  });

  it('a refused preparation promises no download', async () => {
    await dock({ prepare: { __error: 'model_dir_unavailable' } });
    await vi.waitFor(() => expect(screen.queryByRole('button', { name: ring(0) })).toBeNull());
    expect(screen.getByRole('button', { name: /Dictate/ })).toBeTruthy();
  });

  it('speech taken while the model downloads waits with the percentage, then transcribes', async () => {
    let answer: (text: string) => void = () => undefined;
    const d = await dock({ stop: () => new Promise<string>((resolve) => (answer = resolve)) });
    d.emit({ pct: 42, ready: false, failed: false });
    // One can speak already: the ring starts a dictation like the badge.
    fireEvent.click(screen.getByRole('button', { name: ring(42) }));
    fireEvent.click(await screen.findByRole('button', { name: 'Stop and send' }));

    const bar = await screen.findByRole('progressbar', { name: 'Downloading the model' });
    expect(bar.getAttribute('aria-valuenow')).toBe('42');
    expect(screen.getByRole('status').textContent).toContain('42%');
    expect(screen.queryByText('Transcribing…')).toBeNull();
    d.emit({ pct: 80, ready: false, failed: false });
    expect(bar.getAttribute('aria-valuenow')).toBe('80');

    d.emit({ pct: 100, ready: true, failed: false });
    expect(screen.queryByRole('progressbar')).toBeNull();
    expect(screen.getByText('Transcribing…')).toBeTruthy();

    await act(async () => answer('hello world'));
    await vi.waitFor(() => expect(screen.queryByRole('status')).toBeNull());
    expect((screen.getByRole('textbox', { name: 'Question for Vaxo' }) as HTMLTextAreaElement).value).toBe('hello world');
  });

  it('leaves the program’s events when it goes', async () => {
    const d = await dock();
    cleanup();
    expect(d.control.listenerCount(PROGRESS)).toBe(0);
    expect(d.control.listenerCount('vantor-dictation-level')).toBe(0);
  });
});
