import { afterEach, describe, expect, it, vi } from 'vitest';
import { hideToast, resetToastsForTests, showToast } from '@/lib/toast';
import { StripHost } from '@/features/assistant/strip/host';

afterEach(() => {
  vi.useRealTimers();
  resetToastsForTests();
});

describe('strip host', () => {
  it('takes the page’s toasts, ends them on time and leaves no timer when unregistered', () => {
    vi.useFakeTimers();
    const played: string[] = [];
    const host = new StripHost({ now: () => Date.now(), play: (c) => void played.push(c), heldHeading: () => 'While you were recording' });
    const off = host.register();
    showToast({ key: 'saved', title: 'Saved', color: 'positive' });
    expect(host.current()?.slot).toBe('saved');
    expect(played).toEqual(['vaxo.green']);
    vi.advanceTimersByTime(4_004);
    expect(host.current()?.slot).toBe('saved');
    vi.advanceTimersByTime(1);
    expect(host.current()).toBeNull();
    showToast({ key: 'err', title: 'Failed', color: 'critical' });
    hideToast('err');
    expect(host.current()).toBeNull();
    showToast({ key: 'long', title: 'Failed', color: 'critical' });
    expect(vi.getTimerCount()).toBe(1);
    off();
    vi.advanceTimersByTime(1_500);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('sounds a cue for a new toast, none for a loader or an unchanged one', () => {
    const played: string[] = [];
    const host = new StripHost({ now: () => 0, play: (c) => void played.push(c), heldHeading: () => '' });
    host.show({ key: 'e', title: 'One', color: 'critical' });
    host.show({ key: 'e', title: 'One', color: 'critical' });
    host.show({ key: 'l', title: 'Loading', icon: 'loader' });
    host.show({ key: 'w', title: 'Careful', color: 'warning' });
    expect(played).toEqual(['vaxo.red', 'vaxo.orange']);
  });

  it('reports what was held back during a recording', () => {
    const host = new StripHost({ now: () => 0, play: null, heldHeading: () => 'While you were recording' });
    host.setRecording(true);
    host.show({ title: 'Saved', color: 'positive' });
    expect(host.current()).toBeNull();
    host.setRecording(false);
    expect(host.current()?.toast).toMatchObject({ title: 'While you were recording', message: 'Saved' });
  });
});
