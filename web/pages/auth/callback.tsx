import { useEffect, useRef, useState } from 'react';
import type { Session } from '@supabase/supabase-js';
import { PageFrame } from '@/components/PageFrame';
import { useLocale } from '@/i18n/useLocale';
import { getSupabaseClient, getVerifierClient, callFunction } from '@/cloud/client';
import {
  completeSignIn,
  consumeSignInStarted,
  peekSignInStarted,
  setLegalConsent,
  storePendingClaim,
  AuthStage,
  StatusCard,
} from '@/features/auth';

type View =
  | { kind: 'working' }
  | { kind: 'done' }
  | { kind: 'error'; message: string }
  | { kind: 'setup' }
  | { kind: 'expired' }
  | { kind: 'confirm'; email: string };

const TEST_TOKEN = /^[A-Za-z0-9_-]{22,64}$/;

function clearQuery() {
  window.history.replaceState(null, '', window.location.pathname);
}

export default function AuthCallbackPage() {
  const { strings, isReady } = useLocale();
  const [view, setView] = useState<View>({ kind: 'working' });
  const started = useRef(false);
  const pending = useRef<{ session: Session | null; testToken: string | null; claim: string | null; block: string | null }>({
    session: null,
    testToken: null,
    claim: null,
    block: null,
  });

  const finish = async (url: string) => {
    const client = getSupabaseClient()!;
    const p = pending.current;
    let message: string | null;
    if (p.session) {
      const { error } = await client.auth.setSession({
        access_token: p.session.access_token,
        refresh_token: p.session.refresh_token,
      });
      message = error ? error.message : null;
    } else {
      message = await completeSignIn(client, url, strings);
    }
    if (message) {
      setView({ kind: 'error', message });
      return;
    }
    setView({ kind: 'done' });
    if (p.testToken) setLegalConsent(true);
    if (p.claim) storePendingClaim(p.claim, p.block);
    window.location.replace('/');
  };

  useEffect(() => {
    if (!isReady || started.current) return;
    started.current = true;
    const client = getSupabaseClient();
    const verifier = getVerifierClient();
    if (!client || !verifier) {
      setView({ kind: 'setup' });
      return;
    }
    const url = window.location.href;
    const q = new URLSearchParams(window.location.search);
    const h = new URLSearchParams(window.location.hash.slice(1));
    const get = (k: string) => q.get(k) ?? h.get(k);
    const start = peekSignInStarted();
    const startedHere = consumeSignInStarted();
    pending.current.claim = q.get('claim');
    pending.current.block = q.get('block');
    const tokenHash = get('token_hash');
    const testToken = q.get('test_signin');

    void (async () => {
      if (testToken && TEST_TOKEN.test(testToken) && !tokenHash) {
        clearQuery();
        pending.current.testToken = testToken;
        const { data } = await callFunction<{ state?: string; email?: string }>('client_test', {
          action: 'signin',
          token: testToken,
          peek: true,
        });
        const { data: s } = await client.auth.getSession();
        if (data?.state === 'account' || s.session) return window.location.replace('/');
        if (data?.state === 'ok' && data.email) return setView({ kind: 'confirm', email: data.email });
        return setView({ kind: 'expired' });
      }
      if (tokenHash) {
        clearQuery();
        const { data, error } = await verifier.auth.verifyOtp({ token_hash: tokenHash, type: 'email' });
        if (error || !data.session) return setView({ kind: 'expired' });
        pending.current.session = data.session;
        const verified = (data.user?.email ?? '').toLowerCase();
        // Finishes at once only for the address typed on this machine; anything else is confirmed.
        const typed = (start?.email ?? '').trim().toLowerCase();
        if (startedHere && typed && verified === typed) return finish(url);
        return setView({ kind: 'confirm', email: verified });
      }
      const accessToken = get('access_token');
      if (accessToken && !startedHere) {
        const { data, error } = await client.auth.getUser(accessToken);
        if (error || !data.user) return setView({ kind: 'error', message: error?.message || strings.errors.authNoSession });
        return setView({ kind: 'confirm', email: data.user.email ?? '' });
      }
      return finish(url);
    })().catch((e: unknown) => setView({ kind: 'error', message: e instanceof Error ? e.message : String(e) }));
    // The handler runs once per page; strings are read at that moment.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [isReady]);

  const cont = async () => {
    const p = pending.current;
    if (p.testToken) {
      const { data } = await callFunction<{ state?: string; tokenHash?: string }>('client_test', {
        action: 'signin',
        token: p.testToken,
      });
      if (data?.state === 'account') return window.location.replace('/');
      if (data?.state !== 'ok' || !data.tokenHash) return setView({ kind: 'expired' });
      const { data: v, error } = await getVerifierClient()!.auth.verifyOtp({ token_hash: data.tokenHash, type: 'email' });
      if (error || !v.session) return setView({ kind: 'expired' });
      p.session = v.session;
    }
    setView({ kind: 'working' });
    await finish(window.location.href);
  };

  const cancel = async () => {
    try {
      await getVerifierClient()?.auth.signOut({ scope: 'local' });
    } catch {
      /* nothing to undo */
    }
    window.location.replace('/');
  };

  const c = strings.callback;
  let card;
  switch (view.kind) {
    case 'setup':
      card = <StatusCard testId="callback-error" title={c.errorTitle} body={c.setupError} />;
      break;
    case 'error':
      card = <StatusCard testId="callback-error" title={c.errorTitle} body={view.message} />;
      break;
    case 'expired':
      card = (
        <StatusCard
          testId="callback-expired"
          title={strings.auth.expiredLink.title}
          body={strings.auth.expiredLink.body}
          buttons={[{ label: strings.auth.expiredLink.backToSignIn, href: '/' }]}
        />
      );
      break;
    case 'confirm':
      card = (
        <StatusCard
          testId="callback-confirm"
          title={c.confirmTitle}
          body={c.confirmBody(view.email)}
          buttons={[
            { label: c.confirmContinue, onClick: () => void cont() },
            { label: c.confirmCancel, variant: 'ghost', onClick: () => void cancel() },
          ]}
        />
      );
      break;
    default:
      card = (
        <StatusCard
          testId="callback-status"
          title={c.signingIn}
          spinner={view.kind === 'working'}
          body={view.kind === 'done' ? c.done : c.loading}
        />
      );
  }
  return (
    <PageFrame route="/auth/callback" testId="callback">
      <AuthStage>{card}</AuthStage>
    </PageFrame>
  );
}
