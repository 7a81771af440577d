import type { Strings } from '@/i18n';
import { track } from '@/analytics';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { AlertDialog, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { dropPendingClaim, runSiteClaim } from '../lib/claims';

/** "Take the site from the draft?": asked once when the service wants a confirmation. */
export function SiteClaimDialog({ strings, onClose }: { strings: Strings; onClose: () => void }) {
  const s = strings.siteClaim;
  const later = () => {
    track('site_claim_confirm_answered', { answer: 'later' });
    dropPendingClaim();
    onClose();
  };
  const take = async () => {
    track('site_claim_confirm_answered', { answer: 'confirm' });
    onClose();
    const { outcome } = await runSiteClaim('confirmed');
    if (outcome === 'has_site') showToast({ color: 'neutral', message: s.hasSite });
    else if (outcome === 'not_found' || outcome === 'none') showToast({ color: 'neutral', message: s.gone });
    else if (outcome === 'failed') showToast({ color: 'critical', message: s.failed });
  };
  return (
    // Escape answers "Not now", as the button does.
    <AlertDialog open onOpenChange={(open) => !open && later()}>
      <AlertDialogContent data-testid="site-claim-dialog">
        <AlertDialogTitle>{s.title}</AlertDialogTitle>
        <AlertDialogDescription>{s.body}</AlertDialogDescription>
        <Button onClick={() => void take()}>{s.confirm}</Button>
        <Button variant="ghost" onClick={later}>
          {s.later}
        </Button>
      </AlertDialogContent>
    </AlertDialog>
  );
}
