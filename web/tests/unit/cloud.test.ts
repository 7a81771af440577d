// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../fakes/cloud/server.mjs';
import { completeSignIn, linkFields } from '@/features/auth/lib/completeSignIn';
import { getStrings } from '@/i18n';
import { isUsableCloudConfig } from '@/cloud/config';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
const strings = getStrings('en');

function memoryStorage() {
  const m = new Map<string, string>();
  return {
    getItem: (k: string) => m.get(k) ?? null,
    setItem: (k: string, v: string) => void m.set(k, v),
    removeItem: (k: string) => void m.delete(k),
    map: m,
  };
}

function client(storage = memoryStorage()): SupabaseClient & { _store: ReturnType<typeof memoryStorage> } {
  const c = createClient(cloud.url, cloud.anonKey, {
    auth: { flowType: 'pkce', persistSession: true, autoRefreshToken: false, detectSessionInUrl: false, storage },
  });
  return Object.assign(c, { _store: storage });
}

function verifier(): SupabaseClient {
  return createClient(cloud.url, cloud.anonKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false, storageKey: 'vantor-auth-callback' },
  });
}

async function magicLinkFor(email: string): Promise<string> {
  const c = client();
  const { error } = await c.functions.invoke('send_magic_link', {
    body: { email, locale: 'en-US', redirectTo: 'vantor://auth/callback', tokenHashLink: true, emailCode: false },
  });
  expect(error).toBeNull();
  return cloud.outbox.filter((m: { email: string }) => m.email === email).at(-1).link;
}

beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => {
  await cloud.close();
});

describe('cloud settings', () => {
  it.each([
    ['https://abc.supabase.co', 'sb_publishable_x', true],
    ['', 'k', false],
    ['https://your-project-ref.supabase.co', 'k', false],
    ['https://abc.supabase.co', 'your-supabase-anon-key', false],
    ['https://example.supabase.co', 'k', false],
  ])('%s / %s usable: %s', (url, key, ok) => expect(isUsableCloudConfig(url, key)).toBe(ok));
});

describe('completing a sign-in', () => {
  it('finishes a magic link for the address that was typed', async () => {
    const link = await magicLinkFor('me@vantor.test');
    const c = client();
    const msg = await completeSignIn(c, link, strings, { allowUrlTokens: false, tokenHashFor: { email: ' Me@Vantor.test ', verifier: verifier() } });
    expect(msg).toBeNull();
    const { data } = await c.auth.getSession();
    expect(data.session?.user.email).toBe('me@vantor.test');
  });

  it('refuses a token hash that verifies for another address', async () => {
    const link = await magicLinkFor('someone-else@vantor.test');
    const c = client();
    const msg = await completeSignIn(c, link, strings, { allowUrlTokens: false, tokenHashFor: { email: 'me@vantor.test', verifier: verifier() } });
    expect(msg).toBe(strings.errors.authNoSession);
    expect((await c.auth.getSession()).data.session).toBeNull();
  });

  it('a spent link reports the service error (an expired-link message)', async () => {
    const link = await magicLinkFor('twice@vantor.test');
    await completeSignIn(client(), link, strings, { tokenHashFor: { email: 'twice@vantor.test', verifier: verifier() } });
    const msg = await completeSignIn(client(), link, strings, { tokenHashFor: { email: 'twice@vantor.test', verifier: verifier() } });
    expect(msg).toMatch(/expired|invalid/i);
  });

  it('never accepts tokens carried in the link itself when told not to', async () => {
    const link = await magicLinkFor('tokens@vantor.test');
    const { data } = await verifier().auth.verifyOtp({ token_hash: linkFields(link).token_hash!, type: 'email' });
    const c = client();
    const url = `vantor://auth/callback#access_token=${data.session!.access_token}&refresh_token=${data.session!.refresh_token}`;
    expect(await completeSignIn(c, url, strings, { allowUrlTokens: false })).toBe(strings.errors.authNoSession);
    expect((await c.auth.getSession()).data.session).toBeNull();
  });

  it('exchanges a provider code with the stored PKCE verifier', async () => {
    const c = client();
    const { data } = await c.auth.signInWithOAuth({ provider: 'google', options: { redirectTo: 'vantor://auth/callback', skipBrowserRedirect: true } });
    const res = await fetch(data.url!, { redirect: 'manual' });
    const back = res.headers.get('location')!;
    expect(back).toMatch(/^vantor:\/\/auth\/callback\?code=/);
    expect(await completeSignIn(c, back, strings)).toBeNull();
    expect((await c.auth.getSession()).data.session?.user.email).toBe('google.user@fake.test');
  });

  it('a code without its verifier reads as an out-of-date link', async () => {
    const starter = client();
    const { data } = await starter.auth.signInWithOAuth({ provider: 'apple', options: { redirectTo: 'vantor://auth/callback', skipBrowserRedirect: true } });
    const back = (await fetch(data.url!, { redirect: 'manual' })).headers.get('location')!;
    expect(await completeSignIn(client(), back, strings)).toBe(strings.errors.authPkceExpired);
  });
});

describe('tables, procedures and storage', () => {
  async function signedIn(email: string) {
    const link = await magicLinkFor(email);
    const c = client();
    await completeSignIn(c, link, strings, { tokenHashFor: { email, verifier: verifier() } });
    return c;
  }

  it('keeps rows to their owner, filters and orders, and reports unique violations as 23505', async () => {
    const a = await signedIn('owner-a@vantor.test');
    const b = await signedIn('owner-b@vantor.test');
    await a.from('clients').insert([
      { id: 'ca-1', name: 'Zed', client_order_position: 2 },
      { id: 'ca-2', name: 'Amy', client_order_position: 1 },
    ]);
    const { data } = await a.from('clients').select('id,name').order('client_order_position', { ascending: true });
    expect(data).toEqual([{ id: 'ca-2', name: 'Amy' }, { id: 'ca-1', name: 'Zed' }]);
    expect((await b.from('clients').select('*')).data).toEqual([]);
    await a.from('therapist_usernames').insert({ username: 'anna' });
    const dup = await b.from('therapist_usernames').insert({ username: 'anna' });
    expect(dup.error?.code).toBe('23505');
    const single = await a.from('clients').select('*').eq('id', 'missing').single();
    expect(single.error?.code).toBe('PGRST116');
  });

  it('joins an embedded table a row points at: one object, "!inner" and embedded filters drop rows before the limit', async () => {
    const a = await signedIn('embed-a@vantor.test');
    const b = await signedIn('embed-b@vantor.test');
    await a.from('sessions').insert([
      { id: 'es-1', client_id: 'c-1', session_date: '2026-03-01', created_at: '2026-03-01T10:00:00Z' },
      { id: 'es-2', client_id: 'c-2', session_date: '2025-01-10', created_at: '2025-01-10T10:00:00Z' },
    ]);
    await b.from('sessions').insert({ id: 'es-b', client_id: 'c-b', session_date: '2026-03-02' });
    await a.from('session_insights').insert([
      { session_id: 'es-2', status: 'ready' },
      { session_id: 'es-1', status: 'ready' },
      // Points at a session of another account and at none at all.
      { session_id: 'es-b', status: 'ready' },
      { session_id: 'es-missing', status: 'ready' },
    ]);
    const cases: Array<{ select: string; filter?: [string, string]; limit?: number; want: unknown[] }> = [
      {
        select: 'session_id,sessions!inner(client_id,session_date)',
        want: [
          { session_id: 'es-2', sessions: { client_id: 'c-2', session_date: '2025-01-10' } },
          { session_id: 'es-1', sessions: { client_id: 'c-1', session_date: '2026-03-01' } },
        ],
      },
      {
        select: 'session_id,sessions(client_id)',
        want: [
          { session_id: 'es-2', sessions: { client_id: 'c-2' } },
          { session_id: 'es-1', sessions: { client_id: 'c-1' } },
          { session_id: 'es-b', sessions: null },
          { session_id: 'es-missing', sessions: null },
        ],
      },
      { select: 'session_id,sessions!inner(session_date)', filter: ['sessions.session_date', '2026-01-01'], want: [{ session_id: 'es-1', sessions: { session_date: '2026-03-01' } }] },
      { select: 'session_id,sessions!inner(session_date)', filter: ['sessions.session_date', '2026-01-01'], limit: 1, want: [{ session_id: 'es-1', sessions: { session_date: '2026-03-01' } }] },
      { select: 'session_id,s:sessions(session_date)', filter: ['sessions.session_date', '2026-01-01'], limit: 2, want: [{ session_id: 'es-2', s: null }, { session_id: 'es-1', s: { session_date: '2026-03-01' } }] },
    ];
    for (const c of cases) {
      let q = a.from('session_insights').select(c.select);
      if (c.filter) q = q.gte(c.filter[0], c.filter[1]);
      if (c.limit) q = q.limit(c.limit);
      const { data, error } = await q;
      expect(error, c.select).toBeNull();
      expect(data, `${c.select} ${c.filter ?? ''} ${c.limit ?? ''}`).toEqual(c.want);
    }
  });

  it('runs remote procedures and serves signed storage URLs', async () => {
    const a = await signedIn('store@vantor.test');
    expect((await a.rpc('touch_app_presence', { p_app_version: '0.39.0', p_os: 'linux 12', p_ui_locale: 'en-US' })).error).toBeNull();
    expect((await a.rpc('no_such_fn')).error?.code).toBe('PGRST202');
    const up = await a.storage.from('client-files').upload('x/notes.txt', new Blob(['hello']), { contentType: 'text/plain' });
    expect(up.error).toBeNull();
    const { data } = await a.storage.from('client-files').createSignedUrl('x/notes.txt', 60);
    expect(await (await fetch(data!.signedUrl)).text()).toBe('hello');
    const tampered = data!.signedUrl.replace(/token=[^&]+/, 'token=bad');
    expect((await fetch(tampered)).status).toBe(400);
  });

  it('answers 429 with a code when the magic link is asked for too often', async () => {
    const c = client();
    let last;
    for (let i = 0; i < 6; i += 1) {
      last = await c.functions.invoke('send_magic_link', { body: { email: 'busy@vantor.test', redirectTo: 'vantor://auth/callback' } });
    }
    const ctx = (last!.error as unknown as { context: Response }).context;
    expect(ctx.status).toBe(429);
    expect((await ctx.json()).error).toBe('rate_limited');
  });
});

describe('resumable uploads', () => {
  it('accepts a tus upload with a valid token and stores it under its bucket and object', async () => {
    const link = await magicLinkFor('tus@vantor.test');
    const { data } = await verifier().auth.verifyOtp({ token_hash: linkFields(link).token_hash!, type: 'email' });
    const auth = { Authorization: `Bearer ${data.session!.access_token}`, 'Tus-Resumable': '1.0.0' };
    const meta = (k: string, v: string) => `${k} ${Buffer.from(v).toString('base64')}`;
    const body = Buffer.from('fLaC-bytes');
    const denied = await fetch(`${cloud.url}/storage/v1/upload/resumable`, {
      method: 'POST',
      headers: { 'Tus-Resumable': '1.0.0', 'Upload-Length': String(body.length) },
    });
    expect(denied.status).toBe(401);
    const created = await fetch(`${cloud.url}/storage/v1/upload/resumable`, {
      method: 'POST',
      headers: {
        ...auth,
        'Upload-Length': String(body.length),
        'Upload-Metadata': [meta('bucketName', 'audio'), meta('objectName', 'u/rec.flac'), meta('contentType', 'audio/flac')].join(','),
      },
    });
    expect(created.status).toBe(201);
    const location = new URL(created.headers.get('location')!, cloud.url).toString();
    const patched = await fetch(location, {
      method: 'PATCH',
      headers: { ...auth, 'Upload-Offset': '0', 'Content-Type': 'application/offset+octet-stream' },
      body,
    });
    expect(patched.status).toBe(204);
    expect(cloud.storage.get('audio/u/rec.flac').bytes.toString()).toBe('fLaC-bytes');
    vi.restoreAllMocks();
  });

  it('lists each upload with what has arrived of it, and sends new sessions to the tus address a test sets', async () => {
    const link = await magicLinkFor('tus-part@vantor.test');
    const { data } = await verifier().auth.verifyOtp({ token_hash: linkFields(link).token_hash!, type: 'email' });
    const auth = { Authorization: `Bearer ${data.session!.access_token}`, 'Tus-Resumable': '1.0.0' };
    const created = await fetch(`${cloud.url}/storage/v1/upload/resumable`, {
      method: 'POST',
      headers: { ...auth, 'Upload-Length': '10', 'Upload-Metadata': `objectName ${Buffer.from('u/part.flac').toString('base64')}` },
    });
    const location = new URL(created.headers.get('location')!, cloud.url).toString();
    const patched = await fetch(location, {
      method: 'PATCH',
      headers: { ...auth, 'Upload-Offset': '0', 'Content-Type': 'application/offset+octet-stream' },
      body: Buffer.from('fLaC-'),
    });
    expect(patched.status).toBe(204);
    const listed = (await (await fetch(`${cloud.url}/__fake/uploads`)).json()) as { size: number; offset: number; metadata: Record<string, string> }[];
    expect(listed.filter((u) => u.metadata.objectName === 'u/part.flac').map(({ size, offset }) => ({ size, offset }))).toEqual([{ size: 10, offset: 5 }]);

    const createSession = async () => {
      const res = await fetch(`${cloud.url}/functions/v1/create_session`, {
        method: 'POST',
        headers: { Authorization: auth.Authorization, apikey: cloud.anonKey, 'content-type': 'application/json' },
        body: JSON.stringify({ audio_mime_type: 'audio/flac' }),
      });
      return ((await res.json()) as { tus_upload_url: string }).tus_upload_url;
    };
    expect(await createSession()).toBe(`${cloud.url}/storage/v1/upload/resumable`);
    cloud.seedState.tusBase = 'http://127.0.0.1:9';
    try {
      expect(await createSession()).toBe('http://127.0.0.1:9/storage/v1/upload/resumable');
    } finally {
      cloud.seedState.tusBase = null;
    }
  });
});
