// The small windows' way to the service: the stored session read without the client library.
import { afterEach, describe, expect, it } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { EXPIRY_MARGIN_MS, currentSession, parseStoredSession } from '@/cloud/rest';
import { sessionStorageKey } from '@/cloud/config';
import { useSession } from '@/features/auth/lib/useSession';
import { fakeDesktop, noDesktop, serveFakeCloud, signedInClient, type FakeCloud } from './helpers';

const NOW = 1_800_000_000_000;
const stored = (over: Record<string, unknown>) =>
  JSON.stringify({ access_token: 'tok', refresh_token: 'ref', expires_at: NOW / 1000 + 3600, user: { id: 'u1' }, ...over });

describe('reading a stored session', () => {
  it.each([
    ['nothing stored', null, null],
    ['not JSON', '{oops', null],
    ['no token', stored({ access_token: undefined }), null],
    ['no user', stored({ user: null }), null],
    ['an hour left', stored({}), true],
    ['just past the renewal margin', stored({ expires_at: (NOW + EXPIRY_MARGIN_MS + 1000) / 1000 }), true],
    ['inside the renewal margin', stored({ expires_at: (NOW + EXPIRY_MARGIN_MS - 1000) / 1000 }), false],
    ['expired', stored({ expires_at: NOW / 1000 - 10 }), false],
    ['no expiry', stored({ expires_at: undefined }), false],
  ] as const)('%s', (_name, raw, fresh) => {
    const got = parseStoredSession(raw, NOW);
    if (fresh === null) expect(got).toBeNull();
    else expect(got).toMatchObject({ fresh, session: { user: { id: 'u1' } } });
  });
});

describe('the session of a small window', () => {
  let cloud: FakeCloud;
  serveFakeCloud((c) => (cloud = c));
  afterEach(() => {
    noDesktop();
    localStorage.clear();
  });

  async function signedInSession() {
    const { client, userId } = await signedInClient(cloud);
    const { data } = await client.auth.getSession();
    return { session: data.session!, userId };
  }

  it('in the browser: the stored session, none when signed out', async () => {
    noDesktop();
    expect(await currentSession()).toBeNull();
    const { session, userId } = await signedInSession();
    localStorage.setItem(sessionStorageKey(cloud.url), JSON.stringify(session));
    expect((await currentSession())?.user.id).toBe(userId);
  });

  it('a session near its expiry is renewed through the service before use', async () => {
    noDesktop();
    const { session, userId } = await signedInSession();
    const nearlyOver = { ...session, expires_at: Math.floor(Date.now() / 1000) + 30 };
    localStorage.setItem(sessionStorageKey(cloud.url), JSON.stringify(nearlyOver));
    const renewed = await currentSession();
    expect(renewed?.user.id).toBe(userId);
    expect(renewed!.expires_at! * 1000 - Date.now()).toBeGreaterThan(EXPIRY_MARGIN_MS);
  });

  it('in the program the tray reads the secure store, and follows a sign-out made elsewhere', async () => {
    const { session, userId } = await signedInSession();
    const key = sessionStorageKey(cloud.url);
    const desk = fakeDesktop({ label: 'tray' });
    desk.control.patchState({ secure: { [key]: JSON.stringify(session) } });
    const { result } = renderHook(() => useSession());
    await waitFor(() => expect(result.current).toMatchObject({ status: 'in', session: { user: { id: userId } } }));
    await act(async () => {
      desk.control.patchState({ secure: {} });
      desk.control.programEmit('vantor-secure-store-changed', { key, from: 'main-window' });
    });
    await waitFor(() => expect(result.current.status).toBe('none'));
  });
});
