// @vitest-environment node
// The payout notifier: oldest month first, one per check, the first payout behind the page's latch.
import { describe, expect, it } from 'vitest';
import { announcement, type Payout } from '@/features/settings';

const payout = (id: string, month: string, over: Partial<Payout> = {}): Payout => ({ id, month, cents: 12_000, seen: false, first: false, ...over });

/** Runs checks the way the notifier does: an announced payout is marked seen before the next check. */
function run(list: Payout[], latch: { taken: boolean }, checks: number) {
  const shown: string[] = [];
  for (let i = 0; i < checks; i += 1) {
    const a = announcement(list, () => (latch.taken ? false : (latch.taken = true)));
    if (a.kind === 'none') {
      shown.push('none');
      continue;
    }
    shown.push(`${a.kind}:${a.payout.month}`);
    a.payout.seen = true;
  }
  return shown;
}

describe('payout notifier', () => {
  it('announces two unseen payouts oldest first, one per check', () => {
    const list = [payout('p2', '2026-11'), payout('p1', '2026-10'), payout('p0', '2026-09', { seen: true })];
    expect(run(list, { taken: false }, 3)).toEqual(['toast:2026-10', 'toast:2026-11', 'none']);
  });

  it('keys each toast by its payout', () => {
    expect(announcement([payout('abc', '2026-10')], () => true)).toEqual({ kind: 'toast', payout: payout('abc', '2026-10'), key: 'vaxo:referral-payout:abc' });
  });

  it('shows the first payout in the dialog when the latch is free', () => {
    expect(run([payout('p1', '2026-10', { first: true }), payout('p2', '2026-11')], { taken: false }, 2)).toEqual(['dialog:2026-10', 'toast:2026-11']);
  });

  it('leaves the first payout unseen, and the later ones waiting, while the latch is taken', () => {
    const list = [payout('p1', '2026-10', { first: true }), payout('p2', '2026-11')];
    expect(run(list, { taken: true }, 2)).toEqual(['none', 'none']);
    expect(list.map((p) => p.seen)).toEqual([false, false]);
  });
});
