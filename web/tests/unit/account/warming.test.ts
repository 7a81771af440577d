// Reading ahead once a profile shows: once per user, account data at once, the first five clients
// and the session page only when the page is idle (at the latest after 3 s).
import { afterEach, describe, expect, it, vi } from 'vitest';
import { IDLE_FALLBACK_MS, PageWarmer, whenIdle } from '@/features/account';
import { AccountPrefetch } from '@/features/settings';
import type { SupabaseClient } from '@supabase/supabase-js';

afterEach(() => vi.useRealTimers());

function warmer() {
  const calls: string[] = [];
  const w = new PageWarmer({
    prefetchAccount: () => calls.push('account'),
    warmClients: (ids) => calls.push(`clients ${ids.join(',')}`),
    preloadSessionPage: () => calls.push('session page'),
  });
  return { w, calls };
}

describe('page warming', () => {
  it('account data at once; the first five clients and the session page when idle; once per user', () => {
    const { w, calls } = warmer();
    let idle: (() => void) | null = null;
    w.warm('u1', ['a', 'b', 'c', 'd', 'e', 'f', 'g'], (cb) => ((idle = cb), () => undefined));
    expect(calls).toEqual(['account']);
    idle!();
    expect(calls).toEqual(['account', 'clients a,b,c,d,e', 'session page']);
    w.warm('u1', ['a'], (cb) => (cb(), () => undefined));
    expect(calls).toHaveLength(3);
    w.warm('u2', [], (cb) => (cb(), () => undefined));
    expect(calls.slice(3)).toEqual(['account', 'session page']);
  });

  it('a forgotten user warms again', () => {
    const { w, calls } = warmer();
    const now = (cb: () => void) => (cb(), () => undefined);
    w.warm('u1', ['a'], now);
    w.forget('u1');
    w.warm('u1', ['a'], now);
    expect(calls.filter((c) => c === 'account')).toHaveLength(2);
  });

  it('whenIdle waits for idle time with the fallback as its limit, or for the fallback alone', () => {
    const rIC = vi.fn((_cb: () => void, _o: { timeout: number }) => 7);
    const cIC = vi.fn();
    const cancel = whenIdle(() => undefined, IDLE_FALLBACK_MS, { requestIdleCallback: rIC, cancelIdleCallback: cIC, setTimeout: vi.fn(), clearTimeout: vi.fn() });
    expect(rIC.mock.calls[0][1]).toEqual({ timeout: 3000 });
    cancel();
    expect(cIC).toHaveBeenCalledWith(7);

    vi.useFakeTimers();
    const cb = vi.fn();
    whenIdle(cb, IDLE_FALLBACK_MS, { setTimeout: (f, ms) => setTimeout(f, ms), clearTimeout: (t) => clearTimeout(t) });
    vi.advanceTimersByTime(2999);
    expect(cb).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(cb).toHaveBeenCalledTimes(1);
  });
});

describe('account read-ahead', () => {
  const data = (name: string) => ({ profile: { display_name: name }, methodologies: [], methodologyIds: [] });
  const client = {} as SupabaseClient;

  it('belongs to one user; a failed read keeps what was there', async () => {
    const load = vi.fn(async (_c: SupabaseClient, uid: string) => {
      if (uid === 'bad') throw new Error('account_load_failed');
      return data(uid);
    });
    const p = new AccountPrefetch(load);
    await p.fill(client, 'u1');
    expect(p.get('u1')?.profile).toEqual({ display_name: 'u1' });
    expect(p.get('u2')).toBeNull();
    await p.fill(client, 'bad');
    expect(p.get('u1')?.profile).toEqual({ display_name: 'u1' });
  });

  it('one read at a time per user, and an answer after clear() is dropped', async () => {
    let release: (d: ReturnType<typeof data>) => void = () => undefined;
    const load = vi.fn(() => new Promise<ReturnType<typeof data>>((r) => (release = r)));
    const p = new AccountPrefetch(load);
    const first = p.fill(client, 'u1');
    const second = p.fill(client, 'u1');
    expect(load).toHaveBeenCalledTimes(1);
    p.clear();
    release(data('late'));
    await Promise.all([first, second]);
    expect(p.get('u1')).toBeNull();
  });
});
