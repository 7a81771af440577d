import { useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Locale, Strings } from '@/i18n';
import { callFunction } from '@/cloud/client';
import { track } from '@/analytics';
import { isDesktopShell } from '@/desktop/shell';
import { loadOpenerPlugin } from '@/desktop/plugins';
import { disableUnsavedInputGuard } from '@/lib/unsavedInput';
import { hasLegalConsent, markSignInStarted, normalizeEmail, setLegalConsent } from '../lib/marks';
import { AppMark, AuthStage, StatusCard } from './AuthStage';
import { Button } from '@/ui/Button';
import { Field, FieldControl } from '@/ui/Field';

export type AuthCard = 'providers' | 'email' | 'sent' | 'expired';

export const DESKTOP_REDIRECT = 'vantor://auth/callback';

export function signInRedirect(): string {
  return isDesktopShell() ? DESKTOP_REDIRECT : `${window.location.origin}/auth/callback/`;
}

function openExternal(url: string) {
  void loadOpenerPlugin().then(async (opener) => {
    try {
      if (!opener) throw new Error('no opener');
      await opener.openUrl(url);
    } catch {
      disableUnsavedInputGuard();
      window.location.assign(url);
    }
  });
}

interface Props {
  client: SupabaseClient;
  strings: Strings;
  locale: Locale;
  card: AuthCard;
  onCard: (c: AuthCard) => void;
  notice: { kind: 'error' | 'status'; text: string } | null;
  onNotice: (n: { kind: 'error' | 'status'; text: string } | null) => void;
  claimPending?: boolean;
  /** Opened from a site-draft link asking for Google: start it at once, with consent given. */
  autoGoogle?: boolean;
}

export function SignInScreens({ client, strings, locale, card, onCard, notice, onNotice, claimPending, autoGoogle }: Props) {
  const s = strings.auth;
  const [consent, setConsent] = useState(false);
  const [invalidConsent, setInvalidConsent] = useState(false);
  const [shake, setShake] = useState(0);
  const [busy, setBusy] = useState<string | null>(null);
  const [email, setEmail] = useState('');
  const [emailError, setEmailError] = useState<string | null>(null);
  const [sentTo, setSentTo] = useState('');
  const [countdown, setCountdown] = useState(0);
  const touched = useRef(false);

  useEffect(() => setConsent(hasLegalConsent()), []);

  const autoStarted = useRef(false);
  useEffect(() => {
    if (!autoGoogle || autoStarted.current) return;
    autoStarted.current = true;
    setLegalConsent(true);
    setConsent(true);
    void oauth('google', true);
    // Runs once when the page was opened for a Google sign-in.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [autoGoogle]);

  useEffect(() => {
    if (countdown <= 0) return;
    const t = setTimeout(() => setCountdown((c) => c - 1), 1000);
    return () => clearTimeout(t);
  }, [countdown]);

  const needConsent = (): boolean => {
    if (consent) return false;
    setInvalidConsent(true);
    setShake((n) => n + 1);
    return true;
  };

  const toggleConsent = (on: boolean) => {
    setConsent(on);
    setInvalidConsent(false);
    setLegalConsent(on);
  };

  const oauth = async (provider: 'google' | 'apple', consented = false) => {
    if (!consented && needConsent()) return;
    track('signup_started', { method: 'oauth' });
    onNotice(null);
    setBusy(provider);
    try {
      markSignInStarted();
      const { data, error } = await client.auth.signInWithOAuth({
        provider,
        options: { redirectTo: signInRedirect(), skipBrowserRedirect: true },
      });
      if (error || !data?.url) throw error ?? new Error('no url');
      openExternal(data.url);
    } catch {
      console.warn('OAuth sign-in failed.');
      onNotice({ kind: 'error', text: s.signIn.oauthFailed });
    } finally {
      setBusy(null);
    }
  };

  const validate = (v: string) => setEmailError(normalizeEmail(v) ? null : s.signIn.emailInvalid);

  const send = async (address: string, resend: boolean) => {
    if (!resend) track('signup_started', { method: 'email' });
    markSignInStarted(address);
    setBusy('email');
    const { error } = await callFunction('send_magic_link', {
      email: address,
      locale: strings.locale,
      redirectTo: signInRedirect(),
      tokenHashLink: true,
      emailCode: false,
    });
    setBusy(null);
    if (error) {
      console.warn('Magic link request failed.');
      onNotice({
        kind: 'error',
        text: error.status === 429 ? s.signIn.magicLinkRateLimited : s.signIn.magicLinkSendFailed,
      });
      return;
    }
    onNotice(null);
    setSentTo(address);
    setCountdown(30);
    onCard('sent');
  };

  const submitEmail = (e: React.FormEvent) => {
    e.preventDefault();
    const address = normalizeEmail(email);
    if (!address) {
      setEmailError(s.signIn.emailInvalid);
      return;
    }
    if (!consent) {
      onCard('providers');
      needConsent();
      return;
    }
    void send(address, false);
  };

  const consentLine = (
    <label className={`vt-consent${invalidConsent ? ' vt-invalid' : ''}`} data-shake={shake} key={shake}>
      <input
        type="checkbox"
        checked={consent}
        aria-invalid={invalidConsent}
        onChange={(e) => toggleConsent(e.target.checked)}
      />
      <span>
        {s.legal.legalConsentPrefix}{' '}
        <a href="https://vantor.app/terms" onClick={(e) => (e.preventDefault(), openExternal('https://vantor.app/terms'))}>
          {s.legal.termsOfService}
        </a>{' '}
        {s.legal.termsJoiner}{' '}
        <a href="https://vantor.app/privacy" onClick={(e) => (e.preventDefault(), openExternal('https://vantor.app/privacy'))}>
          {s.legal.privacyPolicy}
        </a>
      </span>
    </label>
  );

  const noticeLine = notice ? (
    <div className={`vt-notice vt-notice-${notice.kind}`} role={notice.kind === 'error' ? 'alert' : 'status'}>
      {notice.text}
    </div>
  ) : null;

  let body: React.ReactNode;
  if (card === 'expired') {
    body = (
      <StatusCard
        testId="auth-expired"
        title={s.expiredLink.title}
        body={s.expiredLink.body}
        buttons={[
          { label: s.expiredLink.sendNew, onClick: () => onCard('email') },
          { label: s.expiredLink.backToSignIn, variant: 'ghost', onClick: () => onCard('providers') },
        ]}
      />
    );
  } else if (card === 'sent') {
    body = (
      <section className="vt-card" data-testid="auth-sent">
        <AppMark />
        <h1 className="vt-card-title">{s.emailSent.title}</h1>
        <p className="vt-card-body">
          {s.emailSent.sentTo} <strong>{sentTo}</strong>. {s.emailSent.clickToSignIn}
        </p>
        <Button variant="outline" disabled={countdown > 0 || busy !== null} onClick={() => void send(sentTo, true)}>
          {countdown > 0 ? s.emailSent.resendCountdown(countdown) : s.emailSent.resendButton}
        </Button>
        <Button variant="ghost" onClick={() => onCard('email')}>
          {s.emailSent.useAnotherEmail}
        </Button>
      </section>
    );
  } else if (card === 'email') {
    body = (
      <form className="vt-card" data-testid="auth-email" onSubmit={submitEmail} noValidate>
        <AppMark />
        <h1 className="vt-card-title">{s.signIn.emailTitle}</h1>
        <p className="vt-card-body">{s.signIn.emailSubtitle}</p>
        <Field label={s.signIn.emailLabel} error={emailError}>
          <FieldControl>
            <input
              type="email"
              name="email"
              autoComplete="email"
              placeholder={s.signIn.emailPlaceholder}
              value={email}
              onChange={(e) => {
                setEmail(e.target.value);
                if (touched.current) validate(e.target.value);
              }}
              onBlur={(e) => {
                touched.current = true;
                validate(e.target.value);
              }}
            />
          </FieldControl>
        </Field>
        <Button type="submit" disabled={busy !== null}>
          {s.signIn.sendMagicLink}
        </Button>
        <Button variant="ghost" onClick={() => onCard('providers')}>
          {s.signIn.backButton}
        </Button>
      </form>
    );
  } else {
    body = (
      <section className="vt-card" data-testid="auth-providers" lang={locale}>
        <AppMark />
        <h1 className="vt-card-title">{s.signIn.heroTitle}</h1>
        <p className="vt-card-body">{s.signIn.heroSubtitle}</p>
        {claimPending ? <p className="vt-card-body">{s.signIn.claimContext}</p> : null}
        <Button variant="outline" aria-busy={busy === 'google'} onClick={() => void oauth('google')}>
          {s.signIn.continueWithGoogle}
        </Button>
        <Button variant="outline" aria-busy={busy === 'apple'} onClick={() => void oauth('apple')}>
          {s.signIn.continueWithApple}
        </Button>
        <Button
          onClick={() => {
            if (!needConsent()) onCard('email');
          }}
        >
          {s.signIn.continueWithEmail}
        </Button>
        {consentLine}
      </section>
    );
  }

  return (
    <AuthStage>
      {noticeLine}
      {body}
    </AuthStage>
  );
}
