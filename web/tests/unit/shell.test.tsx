import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import { ToastHost } from '@/ui/ToastHost';
import { hideToast, resetToastsForTests, showToast } from '@/lib/toast';
import { installInputGuards } from '@/shell/guards';
import { applyTheme, readStoredTheme } from '@/lib/theme';
import { countRender, exampleDisplayName, measureFromMark, mark, resetTimingForTests } from '@/lib/timing';
import { createSecureStorage } from '@/cloud/secureStorage';
import { createMemoryBus, createMemoryState, installFakeIpc } from '../../fakes/desktop/fake-ipc.js';
import { fakeDesktop, flush, noDesktop } from './helpers';

const toastTexts = () => Array.from(document.querySelectorAll('[data-app-toast]'), (e) => e.textContent);

beforeEach(() => {
  resetToastsForTests();
  localStorage.clear();
});
afterEach(() => {
  cleanup();
  noDesktop();
  vi.useRealTimers();
});

describe('toasts', () => {
  it('counts identical toasts in one slot; keyed toasts show without a count', () => {
    vi.useFakeTimers();
    render(<ToastHost />);
    act(() => {
      for (let i = 0; i < 3; i += 1) showToast({ message: 'Saved' });
    });
    const shown = document.querySelectorAll('[data-app-toast="neutral"]');
    expect(shown).toHaveLength(1);
    expect(shown[0].textContent).toBe('Saved \u00B7\u00D73');
    act(() => {
      for (let i = 0; i < 3; i += 1) showToast({ key: 'k', message: 'Keyed', color: 'positive' });
    });
    expect(document.querySelector('[data-app-toast="positive"]')!.textContent).toBe('Keyed');
    act(() => vi.advanceTimersByTime(6_000));
    expect(document.querySelectorAll('[data-app-toast]')).toHaveLength(0);
  });

  it('replays a show and a hide queued before the host existed', () => {
    showToast({ key: 'a', message: 'Early' });
    showToast({ key: 'b', message: 'Hidden later' });
    hideToast('b');
    render(<ToastHost />);
    expect(toastTexts()).toEqual(['Early']);
  });

  it('Escape hides the latest toast unless typing in a field', () => {
    render(
      <>
        <input data-testid="field" />
        <ToastHost />
      </>,
    );
    act(() => showToast({ key: 'a', message: 'One', durationMs: 0 }));
    const field = screen.getByTestId('field') as HTMLInputElement;
    field.focus();
    act(() => void field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(toastTexts()).toEqual(['One']);
    field.blur();
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(toastTexts()).toEqual([]);
  });
});

describe('guards and theme', () => {
  it('inside the program Backspace only edits fields; drops never navigate', () => {
    fakeDesktop();
    const off = installInputGuards();
    const field = document.createElement('input');
    document.body.append(field);
    const onBody = new KeyboardEvent('keydown', { key: 'Backspace', bubbles: true, cancelable: true });
    document.body.dispatchEvent(onBody);
    const inField = new KeyboardEvent('keydown', { key: 'Backspace', bubbles: true, cancelable: true });
    field.dispatchEvent(inField);
    const drop = new Event('drop', { bubbles: true, cancelable: true });
    document.body.dispatchEvent(drop);
    expect([onBody.defaultPrevented, inField.defaultPrevented, drop.defaultPrevented]).toEqual([true, false, true]);
    off();
    field.remove();
  });

  it('applies a stored theme and treats unknown values as system', () => {
    localStorage.setItem('vantor:theme', 'dark');
    expect(applyTheme(readStoredTheme())).toBe(true);
    expect(document.documentElement.getAttribute('data-rs-color-mode')).toBe('dark');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    localStorage.setItem('vantor:theme', 'purple');
    expect(readStoredTheme()).toBe('system');
    expect(applyTheme(readStoredTheme())).toBe(false);
    expect(document.documentElement.getAttribute('data-rs-theme')).toBe('vantor');
  });
});

describe('timing marks', () => {
  it('prints and keeps the start mark only with vantor-perf-log', () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
    resetTimingForTests();
    mark('s1');
    measureFromMark('session-open', 's1');
    expect(log).not.toHaveBeenCalled();
    expect(performance.getEntriesByName('s1', 'mark')).toHaveLength(0);
    localStorage.setItem('vantor-perf-log', '1');
    resetTimingForTests();
    mark('s2');
    measureFromMark('session-open', 's2');
    expect(log.mock.calls[0][0]).toMatch(/^\[perf\] session-open: \d+\.\dms$/);
    expect(performance.getEntriesByName('s2', 'mark')).toHaveLength(1);
  });

  it('counts renders only when enabled, and marks at most 20,000', () => {
    resetTimingForTests();
    countRender('dock', false);
    expect(window.__vantorPerf?.counts.dock ?? 0).toBe(0);
    for (let i = 0; i < 20_005; i += 1) countRender('dock', true);
    expect(window.__vantorPerf!.dump().dock).toBe(20_005);
    expect(performance.getEntriesByName('vantor:dock', 'mark')).toHaveLength(20_000);
    performance.clearMarks();
  });

  it('shows the example client by its Russian name only in Russian-like interfaces', () => {
    expect(exampleDisplayName('Velna (example)', true)).toBe('Велна');
    expect(exampleDisplayName('Velna (example)', false)).toBe('Velna (example)');
    expect(exampleDisplayName('Velna', true)).toBe('Velna');
  });
});

describe('secure session storage', () => {
  it('caches reads for 3 s, and a write in another window drops the cached key', async () => {
    const bus = createMemoryBus();
    const state = createMemoryState();
    const other = installFakeIpc({ label: 'tray', bus, state, target: {} });
    const { control } = fakeDesktop({ bus, state });
    let t = 0;
    const store = createSecureStorage(() => t);
    await flush();
    expect(await store.getItem('sb-x-auth-token')).toBeNull();
    await other.transport.invoke('secure_store_set', { key: 'sb-x-auth-token', value: 'S1' });
    expect(await store.getItem('sb-x-auth-token')).toBeNull();
    other.transport.emit('vantor-secure-store-changed', { key: 'sb-x-auth-token', from: 'other-page' });
    await flush();
    expect(await store.getItem('sb-x-auth-token')).toBe('S1');
    await other.transport.invoke('secure_store_remove', { key: 'sb-x-auth-token' });
    t += 3_000;
    expect(await store.getItem('sb-x-auth-token')).toBeNull();
    control.setCommand('secure_store_get', { __error: 'keyring_locked' });
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    t += 3_000;
    expect(await store.getItem('sb-x-auth-token')).toBeNull();
    store.dispose();
  });
});

describe('web device trust', () => {
  it('decides trust: stored wins, a web-experienced account is asked, a first web sign-in is own', async () => {
    const t = await import('@/features/auth/lib/webDeviceTrust');
    expect(t.decideTrust(false)).toEqual({ trust: 'own', ask: false, markAccount: true });
    expect(t.decideTrust(true)).toEqual({ trust: 'shared', ask: true, markAccount: false });
    localStorage.setItem(t.TRUST_KEY, 'own');
    expect(t.decideTrust(true)).toEqual({ trust: 'own', ask: false, markAccount: false });
  });

  it('warns a shared device five minutes before two idle hours and signs out at the limit', async () => {
    const t = await import('@/features/auth/lib/webDeviceTrust');
    const h = 3_600_000;
    expect(t.idleVerdict('shared', 2 * h - 300_001, 0)).toBe('ok');
    expect(t.idleVerdict('shared', 2 * h - 300_000, 0)).toBe('warn');
    expect(t.idleVerdict('shared', 2 * h, 0)).toBe('sign_out');
    expect(t.idleVerdict('own', 2 * h, 0)).toBe('ok');
    expect(t.idleVerdict('own', 7 * 24 * h, 0)).toBe('sign_out');
    expect(t.idleVerdict('own', 7 * 24 * h, null)).toBe('ok');
  });

  it('stores activity at most every 15 s', async () => {
    const t = await import('@/features/auth/lib/webDeviceTrust');
    t.resetDeviceTrustForTests();
    t.noteActivity(1_000_000);
    t.noteActivity(1_010_000);
    expect(t.lastActivity()).toBe(1_000_000);
    t.noteActivity(1_015_000);
    expect(t.lastActivity()).toBe(1_015_000);
  });
});

describe('navigation origin', () => {
  it('is "launch" first, then the surface left; a failed route restores it', async () => {
    const n = await import('@/lib/navigationOrigin');
    n.resetNavigationOriginForTests();
    n.noteMount('/');
    expect(n.navigationOrigin()).toBe('launch');
    n.noteRouteStart('/clients/c1/');
    expect(n.navigationOrigin()).toBe('home');
    n.noteRouteStart('/sessions/s1');
    expect(n.navigationOrigin()).toBe('client');
    n.noteRouteError();
    expect(n.navigationOrigin()).toBe('home');
  });
});
