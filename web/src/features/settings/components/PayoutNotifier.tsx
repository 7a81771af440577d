// Announces partner program payouts in the main shell: the first one in a dialog, later ones as toasts.
import { useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { type Strings, formatTemplate } from '@/i18n';
import { invokeOr, isDesktopShell } from '@/desktop';
import { clockFromAnswer } from '@/features/recording';
import { oncePerPage } from '@/lib/oncePerPage';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { type Payout, checkPayouts, schedulePayoutChecks } from '../lib/payoutNotifier';
import { formatUsd, parseSummary } from '../lib/referral';

export interface PayoutNotifierProps {
  strings: Strings;
  locale: string;
  client: SupabaseClient;
  /** The flag is on, the shell shows and is not blocked, no first-run welcome, the locale is ready. */
  active: boolean;
  onOpenReferral: () => void;
}

const monthName = (ym: string, locale: string) => new Date(`${ym}-01T12:00:00Z`).toLocaleDateString(locale, { month: 'long', year: 'numeric', timeZone: 'UTC' });

export function PayoutNotifier({ strings, locale, client, active, onOpenReferral }: PayoutNotifierProps) {
  const [first, setFirst] = useState<Payout | null>(null);
  const latest = useRef({ strings, locale, onOpenReferral });
  latest.current = { strings, locale, onOpenReferral };

  useEffect(() => {
    if (!active) return;
    return schedulePayoutChecks(() =>
      checkPayouts({
        visible: () => document.visibilityState === 'visible',
        recording: async () => isDesktopShell() && clockFromAnswer(await invokeOr<unknown>('recording_clock', undefined, null)) !== null,
        payouts: async () => {
          const r = await client.rpc('referral_summary');
          return r.error ? null : (parseSummary(r.data)?.payouts ?? null);
        },
        takeLatch: oncePerPage,
        showDialog: setFirst,
        showToast: (p, key) => {
          const { strings: s, locale: l } = latest.current;
          const R = s.settingsPage.referral;
          showToast({
            key,
            color: 'positive',
            durationMs: 0,
            message: formatTemplate(R.payoutSent, { month: monthName(p.month, l), amount: formatUsd(p.cents, l) }),
            actions: [{ label: R.view, onClick: () => latest.current.onOpenReferral() }],
          });
        },
        markSeen: async (id) => {
          const r = await client.rpc('referral_mark_seen', { p_payout_id: id });
          if (r.error) throw new Error('referral_mark_seen_failed');
        },
      }),
    );
  }, [active, client]);

  if (!first) return null;
  const R = strings.settingsPage.referral;
  return (
    <Dialog open onOpenChange={(o) => !o && setFirst(null)}>
      <DialogContent data-testid="first-payout-dialog">
        <DialogTitle>{R.firstPayoutTitle}</DialogTitle>
        <DialogDescription>{formatTemplate(R.firstPayoutBody, { amount: formatUsd(first.cents, locale) })}</DialogDescription>
        <p>{R.firstPayoutThanks}</p>
        <DialogActions>
          <Button onClick={() => setFirst(null)}>{R.close}</Button>
        </DialogActions>
      </DialogContent>
    </Dialog>
  );
}
