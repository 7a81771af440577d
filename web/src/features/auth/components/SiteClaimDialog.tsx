import type { Strings } from '@/i18n';
import { track } from '@/analytics';
import { showToast } from '@/lib/toast';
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
    <div className="vt-dialog-backdrop">
      <div className="vt-dialog" role="dialog" aria-modal="true" aria-label={s.title} data-testid="site-claim-dialog">
        <h2>{s.title}</h2>
        <p>{s.body}</p>
        <button type="button" className="vt-button vt-button-solid" onClick={() => void take()}>
          {s.confirm}
        </button>
        <button type="button" className="vt-button vt-button-ghost" onClick={later}>
          {s.later}
        </button>
      </div>
    </div>
  );
}
