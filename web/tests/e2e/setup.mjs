// Builds the copy of the pages configured for the fake cloud, and starts what the suite needs.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, readdirSync, statSync, writeFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startFakeCloud } from '../../fakes/cloud/server.mjs';
import { startStaticServer } from '../../fakes/static-server.mjs';
import { createClient } from '@supabase/supabase-js';
import { installFakeIpc } from '../../fakes/desktop/fake-ipc.js';
import { createFakeRecordingProgram } from '../../fakes/desktop/fake-recording.js';
import { SEED_EMAIL } from '../../fakes/cloud/seed.mjs';

export const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const OUT = '.e2e-out';
// The program test serves the same export; it reads the address the pages were built for here.
const URL_FILE = path.join(webDir, '.stamps', 'e2e-build.url');

const FAKE_ANALYTICS_KEY = 'fake-analytics-key';

/** The fake cloud's address the export is built for. */
export function fakeCloudUrl() {
  return `http://127.0.0.1:${Number(process.env.VANTOR_E2E_CLOUD_PORT ?? 54329)}`;
}
// Folders of builds and tests, and what the type checker and the page build write.
const SKIP = new Set(['node_modules', 'out', '.next', OUT, '.stamps', 'test-results', 'tests', 'next-env.d.ts', 'tsconfig.tsbuildinfo']);

function sourceHash(extra) {
  const h = createHash('sha256');
  const walk = (dir) => {
    for (const name of readdirSync(dir).sort()) {
      if (dir === webDir && SKIP.has(name)) continue;
      // The FFmpeg core and the PDF fonts the page build copies in from node_modules: hashing
      // them made the second run after a fresh checkout build the pages again.
      if (dir === path.join(webDir, 'public') && (name === 'ffmpeg' || name === 'fonts')) continue;
      const full = path.join(dir, name);
      if (statSync(full).isDirectory()) walk(full);
      else h.update(full).update(readFileSync(full));
    }
  };
  walk(webDir);
  h.update(extra);
  return h.digest('hex');
}

/** The Telegram bot user name the test pages are built with. */
export const FAKE_TELEGRAM_BOT = 'vantor_test_bot';

export function buildForFakeCloud(cloudUrl, anonKey) {
  const stampDir = path.join(webDir, '.stamps');
  mkdirSync(stampDir, { recursive: true });
  const stamp = path.join(stampDir, 'e2e-build');
  // The analytics endpoint (events and feature flags) is the fake cloud too.
  const hash = sourceHash(`${cloudUrl}|${anonKey}|${FAKE_ANALYTICS_KEY}|${FAKE_TELEGRAM_BOT}`);
  if (existsSync(path.join(webDir, OUT, 'index.html')) && existsSync(stamp) && readFileSync(stamp, 'utf8') === hash) {
    // Left alone when it holds the address already: a test of the program may be reading it.
    if (!existsSync(URL_FILE) || readFileSync(URL_FILE, 'utf8') !== cloudUrl) writeFileSync(URL_FILE, cloudUrl);
    return path.join(webDir, OUT);
  }
  // Same bundler as "npm run build" (see README.md).
  execFileSync('npx', ['next', 'build', '--webpack'], {
    cwd: webDir,
    stdio: ['ignore', 'ignore', 'inherit'],
    env: {
      ...process.env,
      NEXT_TELEMETRY_DISABLED: '1',
      VANTOR_WEB_OUT_DIR: OUT,
      NEXT_PUBLIC_VANTOR_SUPABASE_URL: cloudUrl,
      NEXT_PUBLIC_VANTOR_SUPABASE_KEY: anonKey,
      NEXT_PUBLIC_VANTOR_ANALYTICS_KEY: FAKE_ANALYTICS_KEY,
      NEXT_PUBLIC_VANTOR_ANALYTICS_HOST: cloudUrl,
      NEXT_PUBLIC_VANTOR_TELEGRAM_BOT: FAKE_TELEGRAM_BOT,
    },
  });
  writeFileSync(stamp, hash);
  writeFileSync(URL_FILE, cloudUrl);
  return path.join(webDir, OUT);
}

export async function startSuite() {
  const cloud = await startFakeCloud({ port: Number(new URL(fakeCloudUrl()).port) });
  const root = buildForFakeCloud(cloud.url, cloud.anonKey);
  const site = await startStaticServer(root);
  const browser = await chromium.launch({
    executablePath: process.env.VANTOR_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
  return {
    cloud,
    site,
    root,
    browser,
    async close() {
      await browser.close();
      await site.close();
      await cloud.close();
    },
  };
}

/** A page acting as one of the program's windows: the fake transport is injected before any script. */
export async function openWindow(context, baseUrl, route, { label = 'main', launchUrls = [], before = null } = {}) {
  const page = await context.newPage();
  // The machine may be busy with native builds; pages get time to boot.
  page.setDefaultTimeout(60_000);
  const source = `(${installFakeIpc.toString()})(${JSON.stringify({ label, launchUrls })});`;
  await page.addInitScript({ content: before ? `${before}\n${source}` : source });
  await page.goto(`${baseUrl}${route}`);
  return page;
}

/** A page as an ordinary browser tab (no program). */
export async function openBrowserTab(context, baseUrl, route) {
  const page = await context.newPage();
  page.setDefaultTimeout(60_000);
  await page.goto(`${baseUrl}${route}`);
  return page;
}

/** The seed account's session, signed in with its password against the fake cloud. */
export async function seedSession(cloud) {
  const sb = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
  const { data, error } = await sb.auth.signInWithPassword({ email: SEED_EMAIL, password: 'demo-password' });
  if (error) throw new Error(`seed sign-in failed: ${error.message}`);
  return data;
}

export const FAKE_AUDIO = Array.from({ length: 20_000 }, (_, i) => (i * 13 + 5) & 0xff);

/**
 * A page acting as one of the program's windows with the fake recording program behind it. The first
 * window of a context seeds the program's shared state: the signed-in session (or none) and the
 * desktop's colour mode; `before` runs ahead of everything else.
 */
export async function programWindow(context, baseUrl, route, { label = 'main', session = null, dark = false, before = '' } = {}) {
  const page = await context.newPage();
  // The machine may be busy with native builds; pages get time to boot.
  page.setDefaultTimeout(60_000);
  // Kept for the report when a wait runs out: what the page said.
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(`${label} ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.consoleLines.push(`${label} pageerror: ${e.message}`));
  const state = { dark, secure: session ? { 'sb-127-auth-token': JSON.stringify(session) } : {} };
  const seed = `if (!localStorage.getItem('__vantor_fake_program__')) localStorage.setItem('__vantor_fake_program__', ${JSON.stringify(
    JSON.stringify(state),
  )});`;
  const ipc = `(${installFakeIpc.toString()})(${JSON.stringify({ label })});`;
  const program = `(() => {
    const make = ${createFakeRecordingProgram.toString()};
    const p = make({ sharedKey: '__vantor_fake_recording__', audio: ${JSON.stringify(FAKE_AUDIO)},
      emit: (e, v) => window.__VANTOR_FAKE__.programEmit(e, v),
      share: (s) => window.__VANTOR_FAKE__.programEmit('__vantor_fake_recording_state__', s) });
    window.__VANTOR_IPC__.listen('__vantor_fake_recording_state__', (e) => p.receiveState(e.payload));
    for (const [name, fn] of Object.entries(p.commands)) window.__VANTOR_FAKE__.setCommand(name, fn);
    window.__VANTOR_FAKE_PROGRAM__ = p;
  })();`;
  await page.addInitScript({ content: `${before}\n${seed}\n${ipc}\n${program}` });
  await page.goto(`${baseUrl}${route}`);
  return page;
}

/**
 * The seed account's clients as the pickers list them (a display name, not an example client). The
 * seed leaves them bare so that tests counting a new account's own clients see only those.
 */
export function showSeedClients(cloud, userId) {
  for (const c of cloud.tables.visible('clients', userId)) {
    if (c.display_name == null) c.display_name = c.name;
    if (c.is_demo == null) c.is_demo = false;
  }
}

/**
 * A toast with this text wherever the window shows toasts now: the page's toast host, the
 * assistant's strip in the dock, or the recording page's toast cards.
 */
export function toastWith(page, text) {
  return page.locator('.vt-toast, .vx-strip, [data-testid="strip-toast"]').filter({ hasText: text }).first();
}

/** Opens the UI kit's list picker behind `trigger` and chooses the option that carries `value` as data-value. */
export async function chooseFromList(trigger, value) {
  await trigger.click();
  await trigger.page().locator(`[role="option"][data-value="${value}"]`).click();
  await trigger.page().getByRole('listbox').waitFor({ state: 'detached' });
}
