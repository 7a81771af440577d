// @vitest-environment node
// The local cloud: the fake cloud with a data folder. What it keeps must come back after a restart,
// a damaged file must be set aside rather than read as empty, and an upload must end "ready".
import { afterAll, afterEach, describe, expect, it } from 'vitest';
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startFakeCloud, type FakeCloudMail } from '../../fakes/cloud/server.mjs';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;

const dirs: string[] = [];
const open: Cloud[] = [];

function tempDir(): string {
  const d = mkdtempSync(path.join(tmpdir(), 'vantor-local-cloud-test-'));
  dirs.push(d);
  return d;
}

async function start(dataDir: string, extra: Parameters<typeof startFakeCloud>[0] = {}) {
  const mails: FakeCloudMail[] = [];
  const warnings: string[] = [];
  const cloud = await startFakeCloud({
    dataDir,
    controls: false,
    onMail: (m) => mails.push(m),
    warn: (w) => warnings.push(w),
    ...extra,
  });
  open.push(cloud);
  return { cloud, mails, warnings };
}

async function stop(cloud: Cloud) {
  open.splice(open.indexOf(cloud), 1);
  await cloud.close();
}

afterEach(async () => {
  for (const c of open.splice(0)) await c.close();
});
// The tus file store makes its folder without telling when it is done: folders go at the very end.
afterAll(() => {
  for (const d of dirs.splice(0)) rmSync(d, { recursive: true, force: true });
});

function client(cloud: Cloud): SupabaseClient {
  return createClient(cloud.url, cloud.anonKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
  });
}

async function signIn(cloud: Cloud, mails: FakeCloudMail[], email: string) {
  const c = client(cloud);
  const { error } = await c.functions.invoke('send_magic_link', { body: { email, redirectTo: 'vantor://auth/callback' } });
  expect(error).toBeNull();
  const link = new URL(mails.filter((m) => m.email === email).at(-1)!.link);
  expect(`${link.protocol}//${link.host}${link.pathname}`).toBe('vantor://auth/callback');
  const { data, error: verifyError } = await c.auth.verifyOtp({ token_hash: link.searchParams.get('token_hash')!, type: 'email' });
  expect(verifyError).toBeNull();
  return { client: c, session: data.session! };
}

/** A FLAC stream of `seconds` at 16 kHz as far as its STREAMINFO block tells. */
function flacOf(seconds: number): Buffer {
  const info = Buffer.alloc(34);
  const rate = 16000;
  const samples = seconds * rate;
  info[10] = rate >> 12;
  info[11] = (rate >> 4) & 0xff;
  info[12] = ((rate & 0x0f) << 4) | (1 << 1);
  info[13] = (15 << 4) | Math.floor(samples / 2 ** 32);
  info.writeUInt32BE(samples % 2 ** 32, 14);
  return Buffer.concat([Buffer.from('fLaC'), Buffer.from([0x80, 0, 0, 34]), info, Buffer.from('frames')]);
}

async function until<T>(probe: () => Promise<T | null | undefined> | T | null | undefined, what: string, ms = 20_000): Promise<T> {
  const end = Date.now() + ms;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

describe('local cloud', () => {
  it('keeps accounts, sign-ins, rows and stored files across a restart', async () => {
    const dir = tempDir();
    const first = await start(dir);
    const { session } = await signIn(first.cloud, first.mails, 'keep@vantor.test');
    const authed = createClient(first.cloud.url, first.cloud.anonKey, {
      auth: { persistSession: false, autoRefreshToken: false },
      global: { headers: { Authorization: `Bearer ${session.access_token}` } },
    });
    const { data: inserted, error } = await authed.from('clients').insert({ display_name: 'Mira' }).select('id').single();
    expect(error).toBeNull();
    expect(inserted!.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/);
    const bytes = Buffer.from('stored bytes \u0000\u00ff');
    const up = await authed.storage.from('avatars').upload(`${session.user.id}/a.bin`, bytes, { contentType: 'application/x-test' });
    expect(up.error).toBeNull();
    await stop(first.cloud);
    expect(readdirSync(dir, { recursive: true }).filter((f) => String(f).endsWith('.tmp'))).toEqual([]);

    const second = await start(dir);
    // The old refresh token still works, so a program that stayed signed in stays signed in.
    const again = client(second.cloud);
    const refreshed = await again.auth.refreshSession({ refresh_token: session.refresh_token });
    expect(refreshed.error).toBeNull();
    expect(refreshed.data.user?.email).toBe('keep@vantor.test');
    const authed2 = createClient(second.cloud.url, second.cloud.anonKey, {
      auth: { persistSession: false, autoRefreshToken: false },
      global: { headers: { Authorization: `Bearer ${refreshed.data.session!.access_token}` } },
    });
    const { data: rows } = await authed2.from('clients').select('id, display_name');
    expect(rows).toEqual([{ id: inserted!.id, display_name: 'Mira' }]);
    const down = await authed2.storage.from('avatars').download(`${session.user.id}/a.bin`);
    expect(Buffer.from(await down.data!.arrayBuffer())).toEqual(bytes);
    expect(second.warnings).toEqual([]);
  });

  it.each([
    ['tables/clients.json', '{"broken'],
    ['tables/clients.json', '{"rows": []}'],
    ['auth.json', 'null'],
    ['objects.json', '[1, 2]'],
  ])('sets a damaged %s aside with a warning and keeps the rest', async (file, damage) => {
    const dir = tempDir();
    const first = await start(dir);
    const { session } = await signIn(first.cloud, first.mails, 'damage@vantor.test');
    first.cloud.tables.seed('clients', session.user.id, [{ id: 'c-1', display_name: 'Kept?' }]);
    first.cloud.tables.seed('sessions', session.user.id, [{ id: 's-1', status: 'ready' }]);
    await stop(first.cloud);
    writeFileSync(path.join(dir, file), damage);

    const second = await start(dir);
    expect(second.warnings).toHaveLength(1);
    expect(second.warnings[0]).toContain(path.join(dir, file));
    const aside = readdirSync(path.dirname(path.join(dir, file))).filter((f) => f.startsWith(`${path.basename(file)}.corrupt-`));
    expect(aside).toHaveLength(1);
    expect(readFileSync(path.join(path.dirname(path.join(dir, file)), aside[0]), 'utf8')).toBe(damage);
    // Only the damaged part starts anew.
    expect(second.cloud.tables.table('sessions').map((r) => r.id)).toEqual(['s-1']);
    expect(second.cloud.tables.table('clients').length).toBe(file === 'tables/clients.json' ? 0 : 1);
  });

  it('turns a finalized upload into a ready session with the stand-in note and transcript, once', async () => {
    const dir = tempDir();
    const first = await start(dir, { processUploads: true, processStepMs: 50 });
    const { session } = await signIn(first.cloud, first.mails, 'upload@vantor.test');
    const authed = createClient(first.cloud.url, first.cloud.anonKey, {
      auth: { persistSession: false, autoRefreshToken: false },
      global: { headers: { Authorization: `Bearer ${session.access_token}` } },
    });
    const created = await authed.functions.invoke('create_session', { body: { client_id: null, audio_mime_type: 'audio/flac' } });
    expect(created.error).toBeNull();
    const target = created.data as { session_id: string; audio_bucket: string; audio_path: string };
    first.cloud.storage.set(`${target.audio_bucket}/${target.audio_path}`, { bytes: flacOf(3), contentType: 'audio/flac', owner: session.user.id });
    expect((await authed.functions.invoke('finalize_upload', { body: { session_id: target.session_id } })).error).toBeNull();
    // Stopped half-way: the next start carries on.
    await stop(first.cloud);

    const second = await start(dir, { processUploads: true, processStepMs: 50 });
    const row = await until(() => {
      const r = second.cloud.tables.table('sessions').find((s) => s.id === target.session_id);
      return r?.status === 'ready' ? r : null;
    }, 'the session to be ready');
    expect(row.note_status).toBe('ready');
    const transcripts = second.cloud.tables.table('transcripts');
    const notes = second.cloud.tables.table('notes');
    expect(transcripts).toHaveLength(1);
    expect(transcripts[0]).toMatchObject({ session_id: target.session_id, provider: 'local-stand-in', duration_seconds: 3 });
    expect(transcripts[0].body).toMatch(/^\[Local stand-in\]/);
    expect(notes).toHaveLength(1);
    expect(notes[0]).toMatchObject({ session_id: target.session_id, transcript_id: transcripts[0].id, llm_provider: 'local-stand-in' });
    expect(notes[0].body).toMatch(/^\[Local stand-in\]/);

    // A late second finalize (a retry, the sweep) leaves the ready session alone.
    const refreshed = await client(second.cloud).auth.refreshSession({ refresh_token: session.refresh_token });
    const authed2 = createClient(second.cloud.url, second.cloud.anonKey, {
      auth: { persistSession: false, autoRefreshToken: false },
      global: { headers: { Authorization: `Bearer ${refreshed.data.session!.access_token}` } },
    });
    expect((await authed2.functions.invoke('finalize_upload', { body: { session_id: target.session_id } })).error).toBeNull();
    await new Promise((r) => setTimeout(r, 300));
    expect(second.cloud.tables.table('sessions').find((s) => s.id === target.session_id)?.status).toBe('ready');
    expect(second.cloud.tables.table('notes')).toHaveLength(1);
  });

  it('mails a change of address as a link that makes the change and returns to the program', async () => {
    const dir = tempDir();
    const { cloud, mails } = await start(dir);
    const { client: c, session } = await signIn(cloud, mails, 'old@vantor.test');
    await c.auth.setSession({ access_token: session.access_token, refresh_token: session.refresh_token });
    const { error } = await c.auth.updateUser({ email: 'New@Vantor.test' });
    expect(error).toBeNull();
    const mail = mails.at(-1)!;
    expect(mail).toMatchObject({ kind: 'email_change', email: 'new@vantor.test' });
    expect(mail.link.startsWith(`${cloud.url}/auth/v1/verify?`)).toBe(true);

    const res = await fetch(mail.link, { redirect: 'manual' });
    expect(res.status).toBe(303);
    expect(res.headers.get('location')).toBe('vantor://auth/callback');
    const { data } = await c.auth.refreshSession();
    expect(data.user?.email).toBe('new@vantor.test');
    // The link is spent.
    const twice = await fetch(mail.link, { redirect: 'manual' });
    expect(twice.headers.get('location')).toMatch(/^vantor:\/\/auth\/callback#error=access_denied/);
  });

  it('signs in by e-mail links only, sent back to the program, at most five an hour per address', async () => {
    const { cloud, mails } = await start(tempDir());
    let now = Date.now();
    cloud.setClock(() => now);
    const c = client(cloud);
    const ask = (redirectTo: string) => c.functions.invoke('send_magic_link', { body: { email: 'rate@vantor.test', redirectTo } });
    expect((await ask('https://elsewhere.example/callback')).error).toBeNull();
    expect(mails.at(-1)!.link).toMatch(/^vantor:\/\/auth\/callback\?token_hash=/);
    for (let i = 0; i < 4; i += 1) expect((await ask('vantor://auth/callback')).error).toBeNull();
    const limited = await ask('vantor://auth/callback');
    expect((limited.error as { context?: Response } | null)?.context?.status).toBe(429);
    now += 3_600_001;
    expect((await ask('vantor://auth/callback')).error).toBeNull();
    expect((await fetch(`${cloud.url}/__fake/outbox`)).status).toBe(404);
    // No provider account that anyone on the computer could sign in as.
    const provider = await fetch(`${cloud.url}/auth/v1/authorize?provider=google&redirect_to=vantor%3A%2F%2Fauth%2Fcallback`, { redirect: 'manual' });
    expect(provider.status).toBe(400);
    expect(provider.headers.get('location')).toBeNull();
  });
});

describe('local cloud program', () => {
  const main = path.resolve(__dirname, '../../fakes/cloud/main.mjs');

  function run(args: string[], dataHome: string) {
    const child = spawn(process.execPath, [main, ...args], {
      env: { ...process.env, XDG_DATA_HOME: dataHome },
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (err += d));
    const exited = new Promise<number>((r) => child.on('exit', (code) => r(code ?? -1)));
    return { child, exited, out: () => out, err: () => err };
  }

  it('serves one data folder at a time, prints what it would mail and hands out the newest sign-in link', async () => {
    const home = tempDir();
    const ready = path.join(home, 'ready');
    const none = run(['--sign-in-link'], home);
    expect(await none.exited).toBe(4);

    const cloud = run(['--port', '0', '--ready', ready, '--with-parent'], home);
    const url = await until(() => (existsSync(ready) ? readFileSync(ready, 'utf8') : null), 'the local cloud');
    // The ready file can land before the pipe has carried the printed line over.
    const greeting = `local cloud at ${url}, data in ${path.join(home, 'vantor-local-cloud')}`;
    await until(() => cloud.out().includes(greeting), 'the greeting line').catch(() => undefined);
    expect(cloud.out()).toContain(greeting);

    const second = run(['--port', '0'], home);
    expect(await second.exited).toBe(3);
    expect(second.err()).toContain('already running');

    const res = await fetch(`${url}/functions/v1/send_magic_link`, {
      method: 'POST',
      headers: { apikey: 'sb_publishable_fakecloud0000000000000000000', 'content-type': 'application/json' },
      body: JSON.stringify({ email: 'term@vantor.test', redirectTo: 'vantor://auth/callback' }),
    });
    expect(res.status).toBe(200);
    const printed = await until(() => /(vantor:\/\/auth\/callback\?\S+)/.exec(cloud.out())?.[1], 'the printed link');
    const newest = run(['--sign-in-link'], home);
    expect(await newest.exited).toBe(0);
    expect(newest.out().trim()).toBe(printed);

    // Its parent going away (standard input closing) stops it and frees the folder.
    cloud.child.stdin.end();
    expect(await cloud.exited).toBe(0);
    const after = run(['--sign-in-link'], home);
    expect(await after.exited).toBe(3);
  });
});
