import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { registerToastHost, resetToastsForTests, showToast, type Toast } from '@/lib/toast';
import { AssistantRoot } from '@/features/assistant/dock/AssistantRoot';
import { StripHost } from '@/features/assistant/strip/host';
import { StripQueue, type StripToast } from '@/features/assistant/strip/queue';
import { noticeWins, toastGlyph, toastMood, toastTint, type NoticeKind } from '@/features/assistant/strip/view';
import { makeStore } from './conversationKit';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  resetToastsForTests();
  localStorage.clear();
});

function entryOf(t: StripToast, at = 0) {
  const q = new StripQueue();
  q.add(t, at);
  return q.entries[0];
}

describe('the strip line’s rules', () => {
  it.each([
    ['offline beats an error toast', 'offline', { color: 'critical' }, true],
    ['an error toast beats a ready answer', 'ready', { color: 'critical' }, false],
    ['a ready answer beats news', 'ready', { news: true, newsKind: 'feature' }, true],
    ['a nudge loses to a waiting toast', 'nudge', { durationMs: 0, actions: [{ label: 'Go', onClick: () => undefined }] }, false],
    ['a nudge beats an untimed loader', 'nudge', { icon: 'loader' }, false],
    ['an after-note prompt beats a plain untimed toast', 'afterNote', { durationMs: 0 }, true],
    ['no notice never wins', null, { color: 'critical' }, false],
  ] as const)('%s', (_n, notice, toast, wins) => {
    expect(noticeWins(notice as NoticeKind | null, entryOf({ title: 'T', ...toast } as StripToast).view)).toBe(wins);
  });

  it('shows a notice when no toast is queued', () => {
    expect(noticeWins('ready', null)).toBe(true);
  });

  it.each([
    [{ color: 'positive' }, 'joy', 'positive'],
    [{ color: 'critical' }, 'embarrassed', 'critical'],
    [{ color: 'warning' }, 'notice', 'warning'],
    [{ icon: 'loader' }, 'focus', 'neutral'],
    [{ icon: 'undo', actions: [{ label: 'Undo', onClick: () => undefined }] }, 'notice', 'neutral'],
    [{}, 'attention', 'neutral'],
    [{ glyph: 'pause' }, 'tired', 'neutral'],
    [{ news: true, newsKind: 'updated' }, 'joy', 'primary'],
    [{ news: true, newsKind: 'update' }, 'attention', 'primary'],
    [{ news: true, newsKind: 'ask' }, 'interest', 'neutral'],
  ] as const)('%o lends %s with the %s tint', (toast, mood, tint) => {
    const e = entryOf({ title: 'T', ...toast } as StripToast);
    expect(toastMood(e)).toBe(mood);
    expect(toastTint(e)).toBe(tint);
  });

  it.each([
    ['a plain positive toast', { color: 'positive' }, 'check', 1_700],
    ['a destructive undo', { icon: 'trash', actions: [{ label: 'Undo', onClick: () => undefined }] }, 'cross', 1_100],
    ['feature news', { news: true, newsKind: 'feature' }, 'spark', 1_600],
  ] as const)('%s shows its glyph for a while only', (_n, toast, glyph, ms) => {
    const e = entryOf({ message: 'Done', ...toast } as StripToast, 1_000);
    expect(toastGlyph(e, 1_000 + ms - 1)).toBe(glyph);
    expect(toastGlyph(e, 1_000 + ms)).toBeNull();
  });

  it('keeps the pause glyph for good', () => {
    expect(toastGlyph(entryOf({ title: 'Paused', glyph: 'pause' }), 3_600_000)).toBe('pause');
  });
});

describe('a strip host that goes away', () => {
  it('keeps taking toasts for 1.5 s, then hands the queued ones on with their remaining life', () => {
    vi.useFakeTimers();
    const shown: Toast[] = [];
    registerToastHost({ show: (t) => void shown.push(t), hide: () => undefined });
    const host = new StripHost({ now: () => Date.now(), play: null, heldHeading: () => '' });
    const off = host.register();
    showToast({ key: 'err', title: 'Upload failed', color: 'critical' });
    vi.advanceTimersByTime(3_000);
    off();
    showToast({ key: 'warn', title: 'Slow network', color: 'warning' });
    showToast({ key: 'news', title: 'New: recaps', news: true });
    expect(shown).toEqual([]);
    expect(host.size()).toBe(3);
    vi.advanceTimersByTime(1_500);
    // Only the current (newest) entry's life runs: the error ran 3 s of its 10 before the
    // warning came, then the warning ran 1.5 s of its 9.
    expect(shown.map((t) => [t.key, t.durationMs])).toEqual([
      ['warn', 7_500],
      ['err', 7_000],
    ]);
    expect(host.size()).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
    showToast({ key: 'later', title: 'Saved' });
    expect(shown.map((t) => t.key)).toContain('later');
  });

  it('hands on at least 1 s of life and keeps an untimed toast untimed', () => {
    vi.useFakeTimers();
    const shown: Toast[] = [];
    registerToastHost({ show: (t) => void shown.push(t), hide: () => undefined });
    const host = new StripHost({ now: () => Date.now(), play: null, heldHeading: () => '' });
    const off = host.register();
    showToast({ key: 'wait', title: 'Confirm', durationMs: 0, actions: [{ label: 'Yes', onClick: () => undefined }] });
    vi.advanceTimersByTime(2_000);
    off();
    // A "Saved" lives 2.3 s; 1.5 s of it run out before the hand-off, 0.8 s would be left.
    showToast({ key: 'ok', message: 'Saved', color: 'positive' });
    vi.advanceTimersByTime(1_500);
    expect(shown.map((t) => [t.key, t.durationMs])).toEqual([
      ['ok', 1_000],
      ['wait', 0],
    ]);
  });
});

describe('the strip in the dock', () => {
  function dock() {
    const h = makeStore();
    h.store.useScreen('client', { kind: 'client', clientId: 'a', clientName: 'Anna' });
    h.store.restoreOpen(false);
    const view = render(<AssistantRoot store={h.store} strings={en} navigate={vi.fn()} openLink={vi.fn()} />);
    return { ...h, view };
  }

  it('shows page toasts, counts twins and runs an action once', () => {
    dock();
    const run = vi.fn();
    act(() => showToast({ title: 'Saved', color: 'positive' }));
    act(() => showToast({ title: 'Saved', color: 'positive' }));
    expect(screen.getByRole('status').textContent).toContain('Saved ×2');
    act(() => showToast({ key: 'arch', title: 'Client archived', icon: 'archive', actions: [{ label: 'Undo', onClick: run }] }));
    fireEvent.click(screen.getByRole('button', { name: 'Next message' }));
    fireEvent.click(screen.getByRole('button', { name: 'Next message' }));
    expect(screen.getByText('Client archived')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    expect(run).toHaveBeenCalledTimes(1);
    expect(screen.queryByText('Client archived')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('lets the offline notice win over a toast and shows the toast again once back online', () => {
    const h = dock();
    act(() => showToast({ key: 'e', title: 'Upload failed', color: 'critical' }));
    act(() => h.store.setOnline(false));
    expect(screen.getByText('No connection')).toBeTruthy();
    expect(screen.queryByText('Upload failed')).toBeNull();
    act(() => h.store.setOnline(true));
    expect(screen.getByRole('alert').textContent).toContain('Upload failed');
  });

  it('stops taking toasts 1.5 s after the dock unmounts', () => {
    vi.useFakeTimers();
    const shown: Toast[] = [];
    registerToastHost({ show: (t) => void shown.push(t), hide: () => undefined });
    const d = dock();
    d.view.unmount();
    act(() => vi.advanceTimersByTime(1_500));
    showToast({ key: 'x', title: 'Saved', color: 'positive' });
    expect(shown.map((t) => t.key)).toEqual(['x']);
  });
});
