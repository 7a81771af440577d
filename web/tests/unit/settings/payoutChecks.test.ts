// @vitest-environment node
// The payout notifier's checks: skipped while hidden or recording, one announcement per tick, and
// the timing of the ticks.
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Payout } from '@/features/settings';
import { PAYOUT_CHECK_EVERY_MS, PAYOUT_FIRST_CHECK_MS, type PayoutCheckDeps, checkPayouts, schedulePayoutChecks } from '@/features/settings/lib/payoutNotifier';

afterEach(() => vi.useRealTimers());

/** A service holding payouts that `markSeen` really marks, and a record of what was shown. */
function world(list: Payout[], over: Partial<PayoutCheckDeps> = {}) {
  const shown: string[] = [];
  let latch = false;
  const deps: PayoutCheckDeps = {
    visible: () => true,
    recording: async () => false,
    payouts: async () => list.map((p) => ({ ...p })),
    takeLatch: () => (latch ? false : (latch = true)),
    showDialog: (p) => shown.push(`dialog:${p.month}`),
    showToast: (p, key) => shown.push(`toast:${p.month}:${key}`),
    markSeen: async (id) => {
      const p = list.find((x) => x.id === id);
      if (p) p.seen = true;
    },
    ...over,
  };
  return { deps, shown, takeLatch: () => deps.takeLatch() };
}

const payout = (id: string, month: string, first = false): Payout => ({ id, month, cents: 15_000, seen: false, first });

describe('payout checks', () => {
  it('two ticks announce the older month first and the newer one at the next tick', async () => {
    const w = world([payout('b', '2026-11'), payout('a', '2026-10')]);
    await checkPayouts(w.deps);
    expect(w.shown).toEqual(['toast:2026-10:vaxo:referral-payout:a']);
    await checkPayouts(w.deps);
    expect(w.shown).toEqual(['toast:2026-10:vaxo:referral-payout:a', 'toast:2026-11:vaxo:referral-payout:b']);
    await checkPayouts(w.deps);
    expect(w.shown.length).toBe(2);
  });

  it('a first payout waits while another dialog took the page latch, and is never marked seen', async () => {
    const list = [payout('a', '2026-10', true), payout('b', '2026-11')];
    const w = world(list);
    expect(w.takeLatch()).toBe(true);
    await checkPayouts(w.deps);
    await checkPayouts(w.deps);
    expect(w.shown).toEqual([]);
    expect(list.every((p) => !p.seen)).toBe(true);
  });

  it('a first payout with a free latch opens the dialog once', async () => {
    const w = world([payout('a', '2026-10', true)]);
    await checkPayouts(w.deps);
    await checkPayouts(w.deps);
    expect(w.shown).toEqual(['dialog:2026-10']);
  });

  it.each([
    ['the page is hidden', { visible: () => false }],
    ['a recording runs', { recording: async () => true }],
  ])('reads nothing while %s', async (_, over) => {
    const payouts = vi.fn(async () => [payout('a', '2026-10')]);
    const w = world([], { ...over, payouts });
    expect(await checkPayouts(w.deps)).toEqual({ kind: 'none' });
    expect(payouts).not.toHaveBeenCalled();
  });

  it('a failed mark-seen is silent and the payout is announced again at the next tick', async () => {
    const w = world([payout('a', '2026-10')], { markSeen: () => Promise.reject(new Error('down')) });
    await checkPayouts(w.deps);
    await checkPayouts(w.deps);
    expect(w.shown).toEqual(['toast:2026-10:vaxo:referral-payout:a', 'toast:2026-10:vaxo:referral-payout:a']);
  });

  it('a failed summary read is silent', async () => {
    const w = world([], { payouts: () => Promise.reject(new Error('down')) });
    expect(await checkPayouts(w.deps)).toEqual({ kind: 'none' });
  });

  it('checks 25 s after the start, then every 10 minutes, and not after a stop', async () => {
    vi.useFakeTimers();
    const check = vi.fn(async () => undefined);
    const stop = schedulePayoutChecks(check);
    await vi.advanceTimersByTimeAsync(PAYOUT_FIRST_CHECK_MS - 1);
    expect(check).toHaveBeenCalledTimes(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(check).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(PAYOUT_CHECK_EVERY_MS);
    expect(check).toHaveBeenCalledTimes(2);
    stop();
    await vi.advanceTimersByTimeAsync(PAYOUT_CHECK_EVERY_MS * 3);
    expect(check).toHaveBeenCalledTimes(2);
  });
});
