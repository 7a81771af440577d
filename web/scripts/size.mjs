#!/usr/bin/env node
// Prints the gzip size of the script each exported route loads.
//   node scripts/size.mjs [--out DIR] [--static] [--locale CODE] [--json FILE] [--chunks]
// "first" counts the scripts the route's document names; "loaded" also counts the chunks the page
// fetches once running (the lazy shell, a locale's dictionaries), measured by opening the route in
// Chromium with the fake program bridge.
import { existsSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

function parseArgs(argv) {
  const args = { out: path.join(webDir, 'out'), browser: true, locale: 'en', json: null, chunks: false };
  for (let i = 0; i < argv.length; i += 1) {
    const a = argv[i];
    if (a === '--out') args.out = path.resolve(argv[++i]);
    else if (a === '--static') args.browser = false;
    else if (a === '--locale') args.locale = argv[++i];
    else if (a === '--json') args.json = path.resolve(argv[++i]);
    else if (a === '--chunks') args.chunks = true;
    else throw new Error(`unknown argument: ${a}`);
  }
  return args;
}

/** Every exported route: each folder's index.html, the root document first. */
export function exportedRoutes(out) {
  const routes = [];
  const walk = (dir, prefix) => {
    for (const name of readdirSync(dir).sort()) {
      const full = path.join(dir, name);
      if (name === '_next' || name === '404' || !statSync(full).isDirectory()) continue;
      if (existsSync(path.join(full, 'index.html'))) routes.push(`${prefix}/${name}/`);
      walk(full, `${prefix}/${name}`);
    }
  };
  walk(out, '');
  return ['/', ...routes];
}

const gzipCache = new Map();
function gzipBytes(out, src) {
  const file = path.join(out, decodeURIComponent(src.split(/[?#]/)[0]));
  let n = gzipCache.get(file);
  if (n === undefined) {
    n = existsSync(file) ? gzipSync(readFileSync(file), { level: 9 }).length : 0;
    gzipCache.set(file, n);
  }
  return n;
}

function documentScripts(out, route) {
  const html = readFileSync(path.join(out, route, 'index.html'), 'utf8');
  // Modern browsers skip nomodule scripts (the legacy polyfills).
  return [...html.matchAll(/<script([^>]*)>/g)]
    .filter((m) => !/\snomodule/i.test(m[1]))
    .map((m) => /\ssrc="([^"]+\.js)"/.exec(m[1])?.[1])
    .filter(Boolean);
}

const sum = (out, list) => list.reduce((t, s) => t + gzipBytes(out, s), 0);

/** The window a route is shown in inside the program, for the fake bridge. */
function windowLabel(route) {
  const first = route.split('/')[1] ?? '';
  if (first === 'widget' || first === 'widget-lite') return 'widget';
  if (first === 'tray' || first === 'overlay') return first;
  if (first === 'privacy-reminder-toast') return 'privacy-reminder-toast';
  return 'main';
}

async function loadedScripts(out, routes, locale) {
  const { chromium } = await import('playwright-core');
  const { startStaticServer } = await import('../fakes/static-server.mjs');
  const { installFakeIpc } = await import('../fakes/desktop/fake-ipc.js');
  const site = await startStaticServer(out);
  const browser = await chromium.launch({
    executablePath: process.env.VANTOR_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
  const found = new Map();
  try {
    for (const route of routes) {
      const context = await browser.newContext({ locale });
      const page = await context.newPage();
      page.setDefaultTimeout(60_000);
      const seen = new Set();
      page.on('request', (r) => {
        const u = new URL(r.url());
        if (u.origin === site.url && u.pathname.endsWith('.js')) seen.add(u.pathname);
      });
      const ipc = `(${installFakeIpc.toString()})(${JSON.stringify({ label: windowLabel(route) })});`;
      const pick = `try { localStorage.setItem('vantor:locale', ${JSON.stringify(locale)}); } catch {}`;
      await page.addInitScript({ content: `${pick}\n${ipc}` });
      await page.goto(`${site.url}${route}`);
      // Next sets window.next once the page is hydrated; lazy chunks start from there, some only
      // after a first effect has run: wait until a whole second passes without a new script.
      await page.waitForFunction(() => Boolean(window.next));
      await page.waitForLoadState('networkidle');
      let count = -1;
      while (count !== seen.size) {
        count = seen.size;
        await page.waitForTimeout(1000);
        await page.waitForLoadState('networkidle');
      }
      found.set(route, [...seen]);
      await context.close();
    }
  } finally {
    await browser.close();
    await site.close();
  }
  return found;
}

const kb = (n) => `${(n / 1024).toFixed(1)} KB`.padStart(10);

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!existsSync(path.join(args.out, 'index.html'))) {
    console.error(`no export in ${args.out}: run "npm run build" first`);
    process.exit(1);
  }
  const routes = exportedRoutes(args.out);
  const loaded = args.browser ? await loadedScripts(args.out, routes, args.locale) : null;
  const rows = routes.map((route) => {
    const first = sum(args.out, documentScripts(args.out, route));
    const all = loaded ? sum(args.out, loaded.get(route)) : null;
    return { route, first, loaded: all };
  });
  const width = Math.max(...routes.map((r) => r.length));
  console.log(`${'route'.padEnd(width)}  ${'first'.padStart(10)}${loaded ? `  ${`loaded (${args.locale})`.padStart(12)}` : ''}`);
  for (const r of rows) {
    console.log(`${r.route.padEnd(width)}  ${kb(r.first)}${r.loaded === null ? '' : `  ${kb(r.loaded).padStart(12)}`}`);
    // Where a route's bytes go, largest first: the lead for the next cut.
    if (args.chunks) {
      const scripts = loaded ? loaded.get(r.route) : documentScripts(args.out, r.route);
      const sized = scripts.map((s) => [gzipBytes(args.out, s), s]).sort((a, b) => b[0] - a[0]);
      for (const [n, s] of sized) console.log(`    ${kb(n)}  ${s}`);
    }
  }
  if (args.json) writeFileSync(args.json, `${JSON.stringify(rows, null, 2)}\n`);
}

// Also a module: the screenshot tool takes the route list from here.
if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) await main();
