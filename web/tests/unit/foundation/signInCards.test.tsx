import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { getSupabaseClient, getVerifierClient, resetCloudForTests } from '@/cloud/client';
import { completeSignIn } from '@/features/auth/lib/completeSignIn';
import { useProfileLoad } from '@/features/account/api/profile';
import { AccountLoadErrorCard } from '@/features/auth/components/AccountLoadErrorCard';
import { BrowserHandoffCard, PRODUCT_SITE } from '@/features/auth/components/BrowserHandoffCard';
import { desktopCompletionLink } from '@/features/auth/lib/browserHandoff';
import { installUnsavedInputGuard } from '@/lib/unsavedInput';
import { getStrings } from '@/i18n';
import { noDesktop, serveFakeCloud, type FakeCloud } from '../helpers';

const strings = getStrings('en');
const plain = (s: string) => s.replace(/\u00a0/g, ' ');

describe('account load error', () => {
  let cloud: FakeCloud;
  serveFakeCloud((c) => (cloud = c));
  beforeEach(() => {
    noDesktop();
    localStorage.clear();
    resetCloudForTests();
  });
  afterEach(cleanup);

  async function signIn(email: string) {
    const c = getSupabaseClient()!;
    await c.functions.invoke('send_magic_link', { body: { email, redirectTo: 'vantor://auth/callback' } });
    const link = cloud.outbox.filter((m: { email: string }) => m.email === email).at(-1).link;
    expect(await completeSignIn(c, link, strings, { tokenHashFor: { email, verifier: getVerifierClient()! } })).toBeNull();
    const { data } = await c.auth.getUser();
    return { client: c, userId: data.user!.id };
  }

  const failProfiles = (times: number) =>
    fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: 'therapist_profiles', status: 500, times }) });

  function Probe({ client, userId, onSignOut }: { client: ReturnType<typeof getSupabaseClient>; userId: string; onSignOut: () => void }) {
    const { load, retry } = useProfileLoad(client, userId);
    if (load.status === 'failed') return <AccountLoadErrorCard strings={strings} onRetry={retry} onSignOut={onSignOut} />;
    if (load.status === 'loading') return <p>loading</p>;
    return <p data-testid="profile">{String(load.profile?.display_name ?? 'no profile row')}</p>;
  }

  it('a failed read shows the card; Try again reads the profile again; Sign out is the quiet button', async () => {
    const { client, userId } = await signIn('load-error@vantor.test');
    expect((await client.from('therapist_profiles').insert({ id: userId, display_name: 'Mira Sol' })).error).toBeNull();
    await failProfiles(1);
    let signOuts = 0;
    render(<Probe client={client} userId={userId} onSignOut={() => (signOuts += 1)} />);
    const card = await screen.findByTestId('account-load-error');
    expect(plain(card.querySelector('h1')!.textContent!)).toBe("Couldn't load your account");
    expect(plain(card.querySelector('p')!.textContent!)).toBe('Check your connection and try again.');
    const signOut = screen.getByRole('button', { name: strings.accountLoadError.signOut });
    expect(signOut.className).toContain('vt-button-ghost');
    fireEvent.click(signOut);
    expect(signOuts).toBe(1);
    act(() => void fireEvent.click(screen.getByRole('button', { name: strings.accountLoadError.retry })));
    expect((await screen.findByTestId('profile')).textContent).toBe('Mira Sol');
    const reads = cloud.calls.filter((c: { table?: string; method?: string }) => c.table === 'therapist_profiles' && c.method === 'GET');
    expect(reads.map((c: { failed?: boolean }) => !!c.failed)).toEqual([true, false]);
  });

  it("an account without a profile row loads as such, and never sees another user's row", async () => {
    const other = await signIn('has-profile@vantor.test');
    await other.client.from('therapist_profiles').insert({ id: other.userId, display_name: 'Someone Else' });
    await other.client.auth.signOut({ scope: 'local' });
    const { client, userId } = await signIn('new-account@vantor.test');
    render(<Probe client={client} userId={userId} onSignOut={() => undefined} />);
    await waitFor(() => expect(screen.getByTestId('profile').textContent).toBe('no profile row'));
  });
});

describe('browser hand-off to the app', () => {
  afterEach(cleanup);

  it.each([
    ['?desktop_link=' + encodeURIComponent('vantor://auth/callback?token_hash=abc&type=email'), 'vantor://auth/callback?token_hash=abc&type=email'],
    ['?desktop_link=' + encodeURIComponent('vantor://auth/callback#code=x'), 'vantor://auth/callback#code=x'],
    ['', null],
    ['?desktop_link=' + encodeURIComponent('javascript:alert(1)'), null],
    ['?desktop_link=' + encodeURIComponent('https://elsewhere.example/auth/callback'), null],
    ['?desktop_link=' + encodeURIComponent('vantor://record?handoff=1'), null],
    ['?desktop_link=' + encodeURIComponent('vantor://auth/callback/../../open'), null],
    ['?desktop_link=' + encodeURIComponent('vantor://someone@auth/callback'), null],
    ['?desktop_link=not%20a%20url', null],
  ])('%s -> %s', (search, expected) => {
    expect(desktopCompletionLink(search)).toBe(expected);
  });

  it('sends the browser to the app once, without asking about typed text, and offers the way back', () => {
    const offGuard = installUnsavedInputGuard();
    const field = document.createElement('input');
    document.body.appendChild(field);
    field.value = 'half-typed';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    const unload = () => {
      const e = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(e);
      return e.defaultPrevented;
    };
    expect(unload()).toBe(true);

    const link = 'vantor://auth/callback?token_hash=abc';
    const sent: string[] = [];
    let requested = 0;
    const go = (l: string) => sent.push(l);
    const { rerender } = render(<BrowserHandoffCard strings={strings} link={link} go={go} onRequestNew={() => (requested += 1)} />);
    rerender(<BrowserHandoffCard strings={strings} link={link} go={go} onRequestNew={() => (requested += 1)} />);
    expect(sent).toEqual([link]);
    expect(unload()).toBe(false);

    const card = screen.getByTestId('auth-browser-open');
    expect(plain(card.querySelector('h1')!.textContent!)).toBe('Continue in Vantor');
    expect(screen.getByRole('link', { name: strings.auth.browserOpen.openButton }).getAttribute('href')).toBe(link);
    expect(screen.getByRole('link', { name: strings.auth.browserOpen.download }).getAttribute('href')).toBe(PRODUCT_SITE);
    expect(plain(card.textContent!)).toContain("Don't have the app?");
    fireEvent.click(screen.getByRole('button', { name: strings.auth.browserOpen.requestNew }));
    expect(requested).toBe(1);
    offGuard();
    field.remove();
  });
});
