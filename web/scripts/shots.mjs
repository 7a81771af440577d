#!/usr/bin/env node
// Screenshots of every page and state for people reviewing the UI (not a test):
//   npm run shots -- <dir> [--locale de] [--only <text in route or state>]... [--modes light,dark]
//   (--only may be given several times: a shot matching any of them is taken)
// Renders the export built for the fake cloud in Debian's chromium, each page in its program window
// (the fake bridge) against the fake cloud's seed data, and writes <route>--<state>--<mode>.png into
// <dir>. It also reports text left untranslated or unfilled (tests/e2e/leftovers.mjs) and pages wider
// than their window, and exits with 1 when it found any.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { openBrowserTab, programWindow, seedSession, showSeedClients, startSuite } from '../tests/e2e/setup.mjs';
import { loadDictionaries } from '../tests/e2e/dictionaries.mjs';
import { leftoversOn } from '../tests/e2e/leftovers.mjs';
import { exportedRoutes } from './size.mjs';
import { SHOTS } from './shot-list.mjs';

const BCP47 = { en: 'en-US', ru: 'ru-RU', es: 'es-ES', pt: 'pt-BR', fr: 'fr-FR', de: 'de-DE', uk: 'uk-UA' };

function parseArgs(argv) {
  const args = { dir: null, locale: 'en', only: [], modes: ['light', 'dark'] };
  for (let i = 0; i < argv.length; i += 1) {
    const a = argv[i];
    if (a === '--locale') args.locale = argv[++i];
    else if (a === '--only') args.only.push(argv[++i]);
    else if (a === '--modes') args.modes = argv[++i].split(',');
    else if (!a.startsWith('--') && !args.dir) args.dir = path.resolve(a);
    else throw new Error(`unknown argument: ${a}`);
  }
  if (!args.dir) throw new Error('usage: npm run shots -- <dir> [--locale de] [--only text] [--modes light,dark]');
  if (!BCP47[args.locale]) throw new Error(`unknown locale ${args.locale}; one of ${Object.keys(BCP47).join(', ')}`);
  return args;
}

const fileName = (shot, mode) => {
  const route = shot.route.split('?')[0].replace(/^\/|\/$/g, '').replace(/[^\w-]+/g, '_') || 'home';
  return `${route}--${shot.state}--${mode}.png`;
};

/** A browser whose fake microphone answers without asking, for the shots of an ordinary tab. */
let mediaBrowser = null;
const browserFor = async (suite, shot) => {
  if (!shot.browser) return suite.browser;
  mediaBrowser ??= chromium.launch({
    executablePath: process.env.VANTOR_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream', '--autoplay-policy=no-user-gesture-required'],
  });
  return mediaBrowser;
};

/** An ordinary browser tab (no program behind it), signed in through the stored session when asked. */
async function browserTab(context, base, shot, session, before) {
  // Shots share one account: after the first tab marks it as used on the web, each new tab would
  // otherwise open on the new-browser question.
  const token = shot.signedIn ? `localStorage.setItem('sb-127-auth-token', ${JSON.stringify(JSON.stringify(session))}); localStorage.setItem('vantor:web-device-trust:v1', 'own');` : '';
  await context.addInitScript(`${before} ${token}`);
  return openBrowserTab(context, base, shot.start ?? shot.route);
}

async function shoot(suite, shot, mode, args, session, dicts) {
  const browser = await browserFor(suite, shot);
  const context = await browser.newContext({
    locale: BCP47[args.locale],
    colorScheme: mode,
    reducedMotion: 'reduce',
    viewport: shot.size,
    deviceScaleFactor: 1,
    permissions: shot.browser ? ['microphone'] : [],
  });
  await shot.routes?.(context);
  const undo = shot.prepare?.({ cloud: suite.cloud, userId: session.user.id });
  try {
    const before = `localStorage.setItem('vantor:locale', ${JSON.stringify(args.locale)}); localStorage.setItem('vantor:theme', ${JSON.stringify(mode)});`;
    const page = shot.browser
      ? await browserTab(context, suite.site.url, shot, session, before)
      : await programWindow(context, suite.site.url, shot.route, {
          label: shot.window,
          session: shot.signedIn ? session : null,
          dark: mode === 'dark',
          before,
        });
    await page.waitForFunction(() => Boolean(window.next));
    await shot.ready({ page });
    // A shot of an answer in progress keeps its request open, so the network never goes quiet.
    if (!shot.openRequest) await page.waitForLoadState('networkidle');
    await page.evaluate(() => document.fonts.ready);
    const problems = await leftoversOn(page, args.locale, dicts);
    const wide = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    if (wide > 0) problems.push(`wider than its window by ${wide} px`);
    await page.screenshot({ path: path.join(args.dir, fileName(shot, mode)), omitBackground: !!shot.transparent });
    return problems;
  } finally {
    // Closed first: a page saving on leave would otherwise write after the undo.
    await context.close();
    undo?.();
  }
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  mkdirSync(args.dir, { recursive: true });
  const dicts = await loadDictionaries();
  const suite = await startSuite();
  let failed = false;
  try {
    const listed = new Set(SHOTS.map((s) => `${s.route.split('?')[0].replace(/\/?$/, '/')}`));
    for (const route of exportedRoutes(suite.root)) {
      if (!listed.has(route)) {
        console.log(`${route}: no entry in scripts/shot-list.mjs`);
        failed = true;
      }
    }
    const { session } = await seedSession(suite.cloud);
    showSeedClients(suite.cloud, session.user.id);
    const shots = SHOTS.filter((s) => !args.only.length || args.only.some((o) => s.route.includes(o) || s.state.includes(o)));
    for (const shot of shots) {
      for (const mode of args.modes) {
        const name = fileName(shot, mode);
        try {
          const problems = await shoot(suite, shot, mode, args, session, dicts);
          console.log(problems.length ? `${name}: ${problems.join('; ')}` : `${name}`);
          failed ||= problems.length > 0;
        } catch (e) {
          console.log(`${name}: not rendered: ${e.message.split('\n')[0]}`);
          failed = true;
        }
      }
    }
  } finally {
    await (await mediaBrowser)?.close();
    await suite.close();
  }
  console.log(`shots in ${args.dir}`);
  process.exit(failed ? 1 : 0);
}

await main();
