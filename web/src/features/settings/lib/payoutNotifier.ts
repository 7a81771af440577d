// Which payout the notifier announces on one check, and how.
export type Payout = { id: string; month: string; cents: number; seen: boolean; first: boolean };

export type Announcement =
  | { kind: 'none' }
  /** The first payout ever: the dialog, only while no announcement dialog has opened on the page. */
  | { kind: 'dialog'; payout: Payout }
  | { kind: 'toast'; payout: Payout; key: string };

/**
 * One announcement per check: the oldest unseen payout. A first payout waits (stays unseen) when
 * the page's announcement latch is already taken; `takeLatch` is asked only for it.
 */
export function announcement(payouts: readonly Payout[], takeLatch: () => boolean): Announcement {
  const next = payouts.filter((p) => !p.seen).sort((a, b) => a.month.localeCompare(b.month))[0];
  if (!next) return { kind: 'none' };
  if (next.first) return takeLatch() ? { kind: 'dialog', payout: next } : { kind: 'none' };
  return { kind: 'toast', payout: next, key: `vaxo:referral-payout:${next.id}` };
}
