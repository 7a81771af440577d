import { useEffect, useRef } from 'react';
import type { Strings } from '@/i18n';
import { disableUnsavedInputGuard } from '@/lib/unsavedInput';
import { AuthStage, StatusCard } from './AuthStage';
import { PRODUCT_SITE } from '@/lib/productSite';

export { PRODUCT_SITE };

function goToLink(link: string) {
  window.location.assign(link);
}

/** Hands a browser sign-in over to the desktop app, with a way back for when the app did not open. */
export function BrowserHandoffCard({
  strings,
  link,
  onRequestNew,
  go = goToLink,
}: {
  strings: Strings;
  link: string;
  onRequestNew: () => void;
  go?: (link: string) => void;
}) {
  const s = strings.auth.browserOpen;
  const sent = useRef<string | null>(null);
  useEffect(() => {
    if (sent.current === link) return;
    sent.current = link;
    disableUnsavedInputGuard();
    go(link);
  }, [link, go]);
  return (
    <AuthStage>
      <StatusCard
        testId="auth-browser-open"
        title={s.title}
        body={s.body}
        buttons={[
          { label: s.openButton, href: link },
          { label: s.requestNew, variant: 'outline', onClick: onRequestNew },
        ]}
        footer={
          <>
            {s.footer}{' '}
            <a href={PRODUCT_SITE} target="_blank" rel="noreferrer">
              {s.download}
            </a>
          </>
        }
      />
    </AuthStage>
  );
}
