import { useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Locale, Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { runAttributionClaimOnce, runSiteClaim } from './claims';
import { storePendingClaim } from './siteClaim';

/** Moves "claim", "block" and "signin" from the page address into the pending claim; returns "signin". */
export function takeClaimFromAddress(): string | null {
  const url = new URL(window.location.href);
  const claim = url.searchParams.get('claim');
  const signin = url.searchParams.get('signin');
  if (!claim && !url.searchParams.has('block') && !signin) return null;
  if (claim) storePendingClaim(claim, url.searchParams.get('block'));
  for (const k of ['claim', 'block', 'signin']) url.searchParams.delete(k);
  window.history.replaceState(window.history.state, '', url.toString());
  return signin;
}

/** The main page's once-per-user work after sign-in. Returns whether the claim dialog should show. */
export function useSignedInDuties(
  client: SupabaseClient | null,
  userId: string | null,
  strings: Strings,
  locale: Locale,
  ready: boolean,
): { askClaim: boolean; setAskClaim: (v: boolean) => void } {
  const [askClaim, setAskClaim] = useState(false);
  const done = useRef(new Set<string>());
  const stringsRef = useRef(strings);
  stringsRef.current = strings;

  useEffect(() => {
    if (!client || !userId || !ready || done.current.has(userId)) return;
    done.current.add(userId);
    void (async () => {
      const { outcome } = await runSiteClaim('auto');
      if (outcome === 'has_site') showToast({ color: 'neutral', message: stringsRef.current.siteClaim.hasSite });
      if (outcome === 'confirm') setAskClaim(true);
      await runAttributionClaimOnce(userId);
    })();
  }, [client, userId, ready, locale]);

  return { askClaim, setAskClaim };
}
