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

export const PAYOUT_FIRST_CHECK_MS = 25_000;
export const PAYOUT_CHECK_EVERY_MS = 600_000;

export interface PayoutCheckDeps {
  /** The page is visible. */
  visible: () => boolean;
  /** A recording runs (in the desktop program: as its recording state says). */
  recording: () => Promise<boolean>;
  /** The unseen and seen payouts of the referral summary; null when there is no summary. */
  payouts: () => Promise<readonly Payout[] | null>;
  takeLatch: () => boolean;
  showDialog: (p: Payout) => void;
  showToast: (p: Payout, key: string) => void;
  markSeen: (id: string) => Promise<void>;
}

/** One check: at most one payout announced and marked seen. Every failure is silent; an unmarked payout comes again. */
export async function checkPayouts(deps: PayoutCheckDeps): Promise<Announcement> {
  try {
    if (!deps.visible() || (await deps.recording())) return { kind: 'none' };
    const list = await deps.payouts();
    if (!list) return { kind: 'none' };
    const a = announcement(list, deps.takeLatch);
    if (a.kind === 'none') return a;
    if (a.kind === 'dialog') deps.showDialog(a.payout);
    else deps.showToast(a.payout, a.key);
    await deps.markSeen(a.payout.id).catch(() => undefined);
    return a;
  } catch {
    return { kind: 'none' };
  }
}

/** Checks 25 s after the start and then every 10 minutes, one at a time, until stopped. */
export function schedulePayoutChecks(check: () => Promise<unknown>): () => void {
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> = setTimeout(function run() {
    void check().finally(() => {
      if (!stopped) timer = setTimeout(run, PAYOUT_CHECK_EVERY_MS);
    });
  }, PAYOUT_FIRST_CHECK_MS);
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}
