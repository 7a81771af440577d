// `bash scripts/run` on a fresh machine (run through with_fresh_machine.sh): the program comes up
// against the local cloud, a newcomer signs in with the link printed on the terminal through the
// program's URL handler, records a few seconds from the main window and the recording ends as a
// ready session whose stored audio is the draft's FLAC; after a restart the account, its client
// and the session are all still there, and --open-sign-in-link signs in again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { Inspector, mainWindow, widgetWindow } from './inspector.mjs';
import { RunCommand } from './run_command.mjs';

const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const EMAIL = 'newcomer@vantor.test';
const ANON_KEY = readFileSync(path.join(root, 'web/fakes/cloud/anonKey.mjs'), 'utf8').match(/'(sb_[^']+)'/)[1];
const MINUTE = 60_000;

async function freePort() {
  const server = createServer();
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const { port } = server.address();
  await new Promise((r) => server.close(r));
  return port;
}

async function until(probe, what, limitMs) {
  const end = Date.now() + limitMs;
  let last = 'never true';
  for (;;) {
    try {
      const v = await probe();
      if (v) return v;
    } catch (e) {
      last = e.message;
    }
    if (Date.now() > end) throw new Error(`${what}: ${last}`);
    await sleep(200);
  }
}

// --- the page, as a person would use it ------------------------------------------------------------

const last = (sel) => `[...document.querySelectorAll(${JSON.stringify(sel)})].at(-1)`;

async function requestSignInLink(pages) {
  await pages.waitUntil(mainWindow, `return !!${last('[data-testid="auth-providers"]')};`, 'the sign-in card', 2 * MINUTE);
  await pages.eval(
    mainWindow,
    `const card = ${last('[data-testid="auth-providers"]')};
     const consent = card.querySelector('input[type="checkbox"]');
     if (!consent.checked) consent.click();
     card.querySelector('.vt-button-solid').click();
     return true;`,
  );
  await pages.waitUntil(mainWindow, `return !!${last('[data-testid="auth-email"] input')};`, 'the e-mail card', MINUTE);
  await pages.eval(
    mainWindow,
    `const form = ${last('[data-testid="auth-email"]')};
     const input = form.querySelector('input');
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, ${JSON.stringify(EMAIL)});
     input.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
  );
  await pages.eval(mainWindow, `${last('[data-testid="auth-email"] button[type="submit"]')}.click(); return true;`);
  await pages.waitUntil(mainWindow, `return !!${last('[data-testid="auth-sent"]')};`, 'the "Check your inbox" card', MINUTE);
}

const signedIn = `return ${last('[data-testid="signed-in-as"]')}?.textContent.includes(${JSON.stringify(EMAIL)}) === true;`;

// --- the local cloud, read as the service's clients read it ------------------------------------------

class CloudReader {
  constructor(url) {
    this.url = url;
    this.session = null;
  }

  async call(route, { method = 'GET', body, headers = {} } = {}) {
    const res = await fetch(`${this.url}${route}`, {
      method,
      headers: {
        apikey: ANON_KEY,
        ...(this.session ? { Authorization: `Bearer ${this.session.access_token}` } : {}),
        ...(body ? { 'content-type': 'application/json' } : {}),
        ...headers,
      },
      body: body ? JSON.stringify(body) : undefined,
    });
    const bytes = Buffer.from(await res.arrayBuffer());
    if (!res.ok) throw new Error(`${method} ${route}: ${res.status} ${bytes.toString('utf8').slice(0, 200)}`);
    return { bytes, json: () => JSON.parse(bytes.toString('utf8')) };
  }

  /** Its own sign-in to the account, with a link the local cloud prints like any other. */
  async signIn(runCommand) {
    const from = runCommand.output.length;
    await this.call('/functions/v1/send_magic_link', { method: 'POST', body: { email: EMAIL, redirectTo: 'vantor://auth/callback' } });
    const [, link] = await runCommand.waitFor(/sign in with (vantor:\/\/\S+)/, 'the reader\'s sign-in link', MINUTE, from);
    const hash = new URL(link).searchParams.get('token_hash');
    this.session = (await this.call('/auth/v1/verify', { method: 'POST', body: { token_hash: hash, type: 'email' } })).json();
  }

  async refresh() {
    const body = { refresh_token: this.session.refresh_token };
    this.session = null;
    this.session = (await this.call('/auth/v1/token?grant_type=refresh_token', { method: 'POST', body })).json();
  }

  async rows(route) {
    return (await this.call(`/rest/v1/${route}`)).json();
  }
}

// --- the program's own files -------------------------------------------------------------------------

const draftsFile = () => path.join(process.env.XDG_DATA_HOME, 'com.vantor.desktop', 'recordings', 'drafts.json');

function drafts() {
  try {
    const list = JSON.parse(readFileSync(draftsFile(), 'utf8'));
    return Array.isArray(list) ? list : [];
  } catch {
    return [];
  }
}

async function openWithUrlHandler(link) {
  // The link goes where a click in the terminal sends it: the desktop's default handler.
  await until(
    async () => (await run('xdg-mime', ['query', 'default', 'x-scheme-handler/vantor'])).stdout.trim() === 'com.vantor.desktop.desktop',
    'the program registered as the vantor:// handler',
    MINUTE,
  );
  await run('xdg-open', [link], { timeout: MINUTE });
}

test('scripts/run on a fresh machine: local cloud, sign-in from the terminal, a recording kept across restarts', { timeout: 25 * MINUTE }, async (t) => {
  const logDir = mkdtempSync(path.join(tmpdir(), 'vantor-run-command-'));
  const inspectorAt = `127.0.0.1:${await freePort()}`;
  const env = { ...process.env, WEBKIT_INSPECTOR_HTTP_SERVER: inspectorAt };
  const started = [];
  const start = (args, name) => {
    const r = new RunCommand(root, args, env, path.join(logDir, `${name}.log`));
    started.push(r);
    return r;
  };
  t.after(() => {
    for (const r of started) r.kill();
    rmSync(logDir, { recursive: true, force: true });
  });
  let pages = new Inspector(inspectorAt);
  t.after(() => pages.close());

  try {
    // First run: the local cloud comes up and says so in one line.
    const first = start([], 'first-run');
    const [banner, cloudUrl, dataDir] = await first.waitFor(
      /^.*local cloud at (http:\/\/127\.0\.0\.1:\d+), data in (\S+);.*$/m,
      'the local cloud line',
      15 * MINUTE,
    );
    assert.equal(dataDir, path.join(process.env.XDG_DATA_HOME, 'vantor-local-cloud'));
    assert.match(banner, /NEXT_PUBLIC_VANTOR_SUPABASE_URL and NEXT_PUBLIC_VANTOR_SUPABASE_KEY/);

    // A newcomer asks for a link in the main window and clicks what the terminal shows.
    const beforeLink = first.output.length;
    await requestSignInLink(pages);
    const [, link] = await first.waitFor(/to newcomer@vantor\.test: sign in with (vantor:\/\/auth\/callback\?\S+)/, 'the sign-in link', MINUTE, beforeLink);
    await openWithUrlHandler(link);
    await pages.waitUntil(mainWindow, signedIn, 'the main window signed in', 2 * MINUTE);

    const cloud = new CloudReader(cloudUrl);
    await cloud.signIn(first);
    const me = cloud.session.user.id;
    const [client] = (
      await cloud.call('/rest/v1/clients', {
        method: 'POST',
        headers: { Prefer: 'return=representation' },
        body: { therapist_id: me, display_name: 'Velna', client_order_position: 0, archived_at: null, is_demo: false },
      })
    ).json();

    // A few seconds of tone, started and stopped from the main window.
    const programClient = { id: client.id, label: 'Velna', avatar: '' };
    await pages.eval(
      mainWindow,
      `window.__VANTOR_IPC__.invoke('start_recording', { mode: 'aec3', client: ${JSON.stringify(programClient)} })
         .then((p) => { window.__recording = p; }, (e) => { window.__recording = 'failed: ' + e; });
       return true;`,
    );
    await pages.waitUntil(mainWindow, 'return typeof window.__recording === "string";', 'the recording started', MINUTE);
    const recording = await pages.eval(mainWindow, 'return window.__recording;');
    assert.ok(!recording.startsWith('failed'), recording);
    await pages.waitUntil(widgetWindow, `return ${last('[data-testid="widget-time"]')}?.textContent >= '00:06';`, 'six seconds on the widget', 2 * MINUTE);
    await pages.eval(mainWindow, `window.__VANTOR_IPC__.invoke('stop_recording'); return true;`);

    // Under five minutes, so the main window asks; the FLAC is final by then.
    await pages.waitUntil(mainWindow, `return !!${last('[data-testid="short-recording-save"]')};`, 'the short-recording question', 4 * MINUTE);
    const stem = path.basename(recording, path.extname(recording));
    const cut = stem.indexOf('-', 'recording-'.length);
    const family = cut < 0 ? stem : stem.slice(0, cut);
    const draft = drafts().find((d) => path.basename(d.path).startsWith(family) && d.path.endsWith('.flac'));
    assert.ok(draft, `a FLAC draft of ${family} in ${JSON.stringify(drafts())}`);
    const flac = readFileSync(draft.path);
    assert.equal(flac.subarray(0, 4).toString('latin1'), 'fLaC');
    await pages.eval(mainWindow, `${last('[data-testid="short-recording-save"]')}.click(); return true;`);

    // Uploaded, finalized and "processed" by the stand-in.
    const sessionId = await until(() => drafts().find((d) => d.path === draft.path && d.uploaded_at_ms)?.session_id, 'the draft uploaded', 3 * MINUTE);
    const readyRow = async () => (await cloud.rows(`sessions?select=id,client_id,status,note_status&id=eq.${sessionId}`))[0];
    await until(async () => (await readyRow())?.status === 'ready', 'the session ready', 2 * MINUTE);
    const audio = async () => (await cloud.call(`/storage/v1/object/audio/${me}/${sessionId}/audio`)).bytes;
    assert.ok((await audio()).equals(flac), 'the stored audio is the draft\'s FLAC');
    const [transcript] = await cloud.rows(`transcripts?select=provider,body&session_id=eq.${sessionId}`);
    const [note] = await cloud.rows(`notes?select=llm_provider,body&session_id=eq.${sessionId}`);
    assert.match(transcript.body, /^\[Local stand-in\]/);
    assert.match(note.body, /^\[Local stand-in\]/);

    // Stopped like a person stops it: Ctrl+C in its terminal. The local cloud goes with it.
    assert.equal(await first.interrupt(2 * MINUTE), 0);
    pages.close();
    assert.ok(!existsSync(path.join(dataDir, 'lock')), 'the local cloud stopped with the run command');

    // Second run: the same account, its client and its session.
    pages = new Inspector(inspectorAt);
    const second = start([], 'second-run');
    await second.waitFor(/local cloud at http:\/\/127\.0\.0\.1:\d+, data in /, 'the local cloud line again', 5 * MINUTE);
    await pages.waitUntil(mainWindow, signedIn, 'the main window still signed in', 2 * MINUTE);
    await cloud.refresh();
    assert.deepEqual(
      (await cloud.rows('clients?select=id,display_name')).map((c) => [c.id, c.display_name]),
      [[client.id, 'Velna']],
    );
    assert.deepEqual(await readyRow(), { id: sessionId, client_id: client.id, status: 'ready', note_status: 'ready' });
    assert.ok((await audio()).equals(flac), 'the stored audio survived the restart');

    // Signed out, a new link goes to the running program with --open-sign-in-link.
    await pages.eval(mainWindow, `${last('[data-testid="signed-in-as"]')}.parentElement.querySelector('button').click(); return true;`);
    const beforeAgain = second.output.length;
    await requestSignInLink(pages);
    await second.waitFor(/to newcomer@vantor\.test: sign in with vantor:\/\//, 'the second sign-in link', MINUTE, beforeAgain);
    const forward = start(['--open-sign-in-link'], 'open-sign-in-link');
    assert.equal(await forward.exited, 0);
    await pages.waitUntil(mainWindow, signedIn, 'signed in again through --open-sign-in-link', 2 * MINUTE);

    assert.equal(await second.interrupt(2 * MINUTE), 0);
  } catch (e) {
    for (const r of started) console.error(`--- ${r.child.spawnargs.slice(1).join(' ')}\n${r.output.slice(-6000)}`);
    throw e;
  }
});
