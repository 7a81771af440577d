import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getSupabaseClient, getVerifierClient, resetCloudForTests } from '@/cloud/client';
import { completeSignIn } from '@/features/auth/lib/completeSignIn';
import { runSiteClaim, runAttributionClaimOnce } from '@/features/auth/lib/claims';
import { storePendingClaim, pendingClaim } from '@/features/auth/lib/siteClaim';
import { signOut } from '@/features/auth/lib/signOut';
import { parseFollows, waitFollowKey, waitTourKey, type StoredFollow } from '@/features/assistant/news/waitTour';
import { onTrack } from '@/analytics';
import { getStrings } from '@/i18n';
import { registerToastHost, resetToastsForTests, type Toast } from '@/lib/toast';
import { noDesktop, serveFakeCloud, type FakeCloud } from './helpers';

type Cloud = FakeCloud;
let cloud: Cloud;
const strings = getStrings('en');

async function signIn(email: string) {
  const c = getSupabaseClient()!;
  await c.functions.invoke('send_magic_link', { body: { email, redirectTo: 'vantor://auth/callback' } });
  const link = cloud.outbox.filter((m: { email: string }) => m.email === email).at(-1).link;
  expect(await completeSignIn(c, link, strings, { tokenHashFor: { email, verifier: getVerifierClient()! } })).toBeNull();
  return c;
}

async function failNext(fn: string, times: number) {
  await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ function: fn, status: 500, times }) });
}

serveFakeCloud((c) => (cloud = c));
beforeEach(() => {
  noDesktop();
  localStorage.clear();
  resetCloudForTests();
  resetToastsForTests();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

describe('site claim', () => {
  it('a claim that fails twice is dropped', async () => {
    await signIn('claim-fail@vantor.test');
    storePendingClaim('site-draft-token-00000000001', 'about');
    await failNext('site_draft_claim', 2);
    expect((await runSiteClaim('auto')).outcome).toBe('failed');
    expect(pendingClaim()).not.toBeNull();
    expect((await runSiteClaim('auto')).outcome).toBe('failed');
    expect(pendingClaim()).toBeNull();
  });

  it('asks for confirmation once, and a confirmed claim takes the site', async () => {
    await signIn('claim-ok@vantor.test');
    const events: string[] = [];
    const off = onTrack((e, p) => events.push(`${e}:${String(p.outcome)}`));
    storePendingClaim('site-draft-token-00000000001', null);
    expect((await runSiteClaim('auto')).outcome).toBe('confirm');
    expect((await runSiteClaim('auto')).outcome).toBe('confirm');
    expect(events.filter((e) => e === 'site_claim_outcome:confirm')).toHaveLength(1);
    expect((await runSiteClaim('confirmed')).outcome).toBe('claimed');
    expect(pendingClaim()).toBeNull();
    off();
  });

  it('records the attribution claim once per user', async () => {
    const c = await signIn('attr@vantor.test');
    const { data } = await c.auth.getUser();
    const before = cloud.calls.filter((x: { name?: string }) => x.name === 'attribution_claim').length;
    await runAttributionClaimOnce(data.user!.id);
    await runAttributionClaimOnce(data.user!.id);
    expect(cloud.calls.filter((x: { name?: string }) => x.name === 'attribution_claim').length - before).toBe(1);
  });
});

describe('sign-out', () => {
  it('signs out locally and clears the stored session when the service cannot be reached', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    const shown: Toast[] = [];
    registerToastHost({ show: (t) => shown.push(t), hide: () => undefined });
    const c = await signIn('offline@vantor.test');
    localStorage.setItem('vantor:account-legal-consent', JSON.stringify({ acceptedAt: new Date().toISOString() }));
    await fetch(`${cloud.url}/__fake/offline-logout`, { method: 'POST' });
    expect(await signOut(c, strings, { everywhere: true })).toBe(true);
    expect((await c.auth.getSession()).data.session).toBeNull();
    expect(Object.keys(localStorage).filter((k) => k.startsWith('sb-'))).toEqual([]);
    expect(localStorage.getItem('vantor:account-legal-consent')).toBeNull();
    vi.advanceTimersByTime(1);
    expect(shown.map((t) => t.message)).toEqual([strings.main.settings.signOutEverywhereFailed]);
    vi.useRealTimers();
  });

  it("forgets the wait tour's promised follow-ups of the user who leaves, and only theirs", async () => {
    const c = await signIn('follow@vantor.test');
    const userId = (await c.auth.getUser()).data.user!.id;
    const now = Date.now();
    const follow = (sessionId: string, clientName: string): StoredFollow => ({
      session: { sessionId, clientId: `c-${sessionId}`, clientName, startedAt: now - 3_600_000 },
      feature: 'recap',
      nth: 1,
      insightsOn: true,
      at: now - 1_000,
    });
    localStorage.setItem(waitFollowKey(userId), JSON.stringify([follow('s1', 'Anna')]));
    localStorage.setItem(waitFollowKey('someone-else'), JSON.stringify([follow('s2', 'Boris')]));
    localStorage.setItem(waitTourKey(userId), JSON.stringify(['recap']));
    expect(parseFollows(localStorage.getItem(waitFollowKey(userId)), now)).toHaveLength(1);
    await signOut(c, strings, { userId });
    expect(parseFollows(localStorage.getItem(waitFollowKey(userId)), now)).toEqual([]);
    expect(parseFollows(localStorage.getItem(waitFollowKey('someone-else')), now).map((f) => f.session.clientName)).toEqual(['Boris']);
    // Which features were introduced stays: the same user signing in again is not toured twice.
    expect(localStorage.getItem(waitTourKey(userId))).toBe(JSON.stringify(['recap']));
  });
});
