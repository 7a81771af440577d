// The browser suite: exported pages in Debian's chromium, the fake program bridge and the fake cloud.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { openBrowserTab, openWindow, programWindow, seedSession, startSuite, toastWith } from './setup.mjs';
import { recordingRoad } from './recording.mjs';
import { loadDictionaries } from './dictionaries.mjs';
import { findLeftovers, leftoversOn } from './leftovers.mjs';

let suite;
let base;

before(async () => {
  suite = await startSuite();
  base = suite.site.url;
});
after(async () => {
  await suite?.close();
});

const ROUTES = [
  ['/', 'Vantor'],
  ['/sessions/[id]/', null],
  ['/clients/[id]/', 'Vantor'],
  ['/active-session/', 'Recording'],
  ['/create/', 'A therapist website in 3 minutes | Vantor'],
  ['/parsing/', 'Vantor · Черновики сайтов'],
  ['/admin/', 'Vantor Admin — Prompts & Routing'],
  ['/auth/callback/', 'Signing in to Vantor'],
  ['/tray/', 'Session recording'],
  ['/widget/', 'Recording'],
  ['/widget-lite/', 'Recording'],
  ['/overlay/', 'Call detected'],
  ['/vaxo-chat/', 'Ask Vaxo'],
  ['/privacy-reminder-toast/', 'Let the client know'],
];

async function fetchText(p) {
  const r = await fetch(`${base}${p}`);
  return r.text();
}

describe('page documents', () => {
  it('every route has its document: root attributes, title, theme boot ahead of the styles', async () => {
    for (const [route, title] of ROUTES) {
      const html = await fetchText(route);
      assert.match(html, /<html lang="en" dir="ltr" data-rs-theme="vantor" data-rs-color-mode="light">/, route);
      const boot = html.indexOf('<script src="/theme-boot.js">');
      const firstSheet = html.indexOf('rel="stylesheet"');
      assert.ok(boot > 0 && (firstSheet < 0 || boot < firstSheet), `${route}: theme boot before styles`);
      const found = /<title[^>]*>([^<]*)<\/title>/.exec(html)?.[1] ?? null;
      const decoded = found === null ? null : found.replaceAll('&amp;', '&').replaceAll('&#x27;', "'");
      assert.equal(decoded, title, route);
      assert.match(html, /"nextExport":true/);
    }
  });

  it('resolves paths as the program does', async () => {
    const tray = await fetchText('/tray/index.html');
    assert.equal(await fetchText('/tray'), tray);
    assert.equal(await fetchText('/tray/'), tray);
    assert.match(await fetchText('/sessions/%5Bid%5D/'), /"page":"\/sessions\/\[id\]"/);
    const root = await fetchText('/index.html');
    assert.equal(await fetchText('/sessions/abc'), root);
    assert.equal(await fetchText('/images/missing.png'), root);
  });

  it('the running page is the pre-rendered markup brought to life, not a second copy beside it', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const windows = [
      ['/', 'main'],
      ['/widget/', 'widget'],
      ['/tray/', 'tray'],
      ['/overlay/', 'overlay'],
      ['/widget-lite/', 'widget'],
    ];
    for (const [route, label] of windows) {
      const page = await openWindow(context, base, route, { label });
      // React marks the nodes it owns: wait until the live tree is in the document.
      await page.waitForFunction(() =>
        [...document.querySelectorAll('[data-testid]')].some((el) => Object.keys(el).some((k) => k.startsWith('__reactFiber'))),
      );
      const seen = await page.evaluate(() => {
        const counts = {};
        for (const el of document.querySelectorAll('[data-testid]')) {
          const id = el.getAttribute('data-testid');
          counts[id] = (counts[id] ?? 0) + 1;
        }
        return { counts, roots: document.getElementById('__next').children.length };
      });
      assert.equal(seen.roots, 1, `${route}: one tree under the page root`);
      for (const [id, n] of Object.entries(seen.counts)) assert.equal(n, 1, `${route}: test id ${id}`);
      await page.close();
    }
    await context.close();
  });

  it('loads nothing from outside the page origin and the cloud', async () => {
    const context = await suite.browser.newContext();
    const foreign = [];
    context.on('request', (r) => {
      const u = new URL(r.url());
      if (u.origin !== base && u.origin !== suite.cloud.url && u.protocol !== 'data:') foreign.push(r.url());
    });
    await Promise.all(
      ROUTES.map(async ([route]) => {
        const page = await openWindow(context, base, route.replace('[id]', 'x'));
        await page.waitForLoadState('networkidle');
      }),
    );
    await context.close();
    assert.deepEqual(foreign, []);
  });
});

describe('theme boot', () => {
  // Records the root's colour mode at the first animation frame, before anything is painted.
  const PROBE = `
    window.__firstFrame = null;
    requestAnimationFrame(() => {
      const r = document.documentElement;
      window.__firstFrame = { mode: r.getAttribute('data-rs-color-mode'), dark: r.classList.contains('dark'),
        bg: document.body ? getComputedStyle(document.body).backgroundColor : null };
    });`;

  async function firstFrame(stored, scheme) {
    const context = await suite.browser.newContext({ colorScheme: scheme });
    const page = await context.newPage();
    await page.addInitScript({
      content: `${stored ? `localStorage.setItem('vantor:theme', ${JSON.stringify(stored)});` : ''}${PROBE}`,
    });
    await page.goto(`${base}/`);
    await page.waitForFunction(() => window.__firstFrame !== null);
    const frame = await page.evaluate(() => window.__firstFrame);
    await context.close();
    return frame;
  }

  it('paints the first frame dark when the stored theme is dark', async () => {
    const f = await firstFrame('dark', 'light');
    assert.deepEqual([f.mode, f.dark], ['dark', true]);
    assert.notEqual(f.bg, 'rgb(247, 247, 251)');
  });

  it('follows the system for no or an unknown stored value, and light wins when stored', async () => {
    assert.equal((await firstFrame(null, 'dark')).mode, 'dark');
    assert.equal((await firstFrame('sepia', 'dark')).mode, 'dark');
    assert.equal((await firstFrame('light', 'dark')).mode, 'light');
  });

  it('the widget takes its theme from the program', async () => {
    const context = await suite.browser.newContext();
    const main = await openWindow(context, base, '/', { label: 'main' });
    const widget = await openWindow(context, base, '/widget/', { label: 'widget' });
    await widget.waitForFunction(() => window.__VANTOR_FAKE__.listenerCount('vantor-theme') > 0);
    await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-theme', true));
    await widget.waitForFunction(() => document.documentElement.classList.contains('dark'));
    await context.close();
  });
});

describe('localization across windows', () => {
  it('a locale chosen in the program menu reaches every open window without a reload', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const main = await openWindow(context, base, '/', { label: 'main' });
    const other = await openWindow(context, base, '/', { label: 'widget' });
    await main.getByText('Summaries for therapists').waitFor();
    await other.getByText('Summaries for therapists').waitFor();
    await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-menu-action', { action: 'locale', locale: 'fr' }, 'main'));
    await main.getByText('Des synthèses pour les thérapeutes').waitFor();
    await other.getByText('Des synthèses pour les thérapeutes').waitFor();
    await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-menu-action', { action: 'locale', locale: 'it' }, 'main'));
    await other.getByText('Summaries for therapists').waitFor();
    await context.close();
  });

  it('without a choice, the system locale of the program decides', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const page = await context.newPage();
    await page.addInitScript({
      content: `localStorage.setItem('__vantor_fake_program__', JSON.stringify({ osLocale: 'de-AT' }));`,
    });
    await page.close();
    const main = await openWindow(context, base, '/', {
      label: 'main',
      before: `localStorage.setItem('__vantor_fake_program__', JSON.stringify({ osLocale: 'de-AT' }));`,
    });
    await main.getByText('Zusammenfassungen für Therapeuten').waitFor();
    assert.equal(await main.evaluate(() => localStorage.getItem('vantor:locale')), null);
    await context.close();
  });
});

describe('sign-in', () => {
  // Consent, the address, the mailed link handed back through the program: signed in.
  async function signInByMagicLink(main, typed) {
    await main.getByRole('button', { name: 'Continue with Email' }).click();
    assert.equal(await main.getByRole('checkbox').getAttribute('aria-invalid'), 'true');
    await main.getByRole('checkbox').check();
    await main.getByRole('button', { name: 'Continue with Email' }).click();
    await main.getByRole('textbox').fill(typed);
    await main.getByRole('button', { name: 'Email me a link' }).click();
    await main.getByText('Check your inbox').waitFor();
    const email = typed.trim().toLowerCase();
    const mail = suite.cloud.outbox.filter((m) => m.email === email).at(-1);
    assert.match(mail.link, /^vantor:\/\/auth\/callback\?token_hash=/);
    await main.evaluate((link) => window.__VANTOR_FAKE__.programEmit('deep-link://new-url', [link]), mail.link);
    await main.getByTestId('signed-in-as').waitFor();
  }

  it('a sign-out on the page that signed in starts over at the first card', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const main = await openWindow(context, base, '/', { label: 'main' });
    await signInByMagicLink(main, 'again@vantor.test');
    await main.getByRole('button', { name: 'Sign out' }).click();
    await main.getByText('Summaries for therapists').waitFor();
    assert.equal(await main.getByText('Check your inbox').count(), 0);
    await context.close();
  });

  it('magic link from the program, the session in both windows, a session link, sign-out', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const main = await openWindow(context, base, '/', { label: 'main' });
    const tray = await openWindow(context, base, '/tray/', { label: 'tray' });
    await signInByMagicLink(main, '  Therapist@Vantor.test ');
    assert.match(await main.getByTestId('signed-in-as').textContent(), /therapist@vantor\.test/);
    await tray.locator('[data-session="in"]').waitFor();

    const state = await main.evaluate(() => window.__VANTOR_FAKE__.state());
    assert.ok(Object.keys(state.secure).some((k) => /^sb-127-auth-token$/.test(k)), 'session kept in the secure store');
    const leaked = await main.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('sb-')));
    assert.deepEqual(leaked, []);

    const id = '0f8fad5b-d9cb-469f-a165-70867728950e';
    await main.evaluate((u) => window.__VANTOR_FAKE__.programEmit('deep-link://new-url', [u]), `vantor://session?id=${id}`);
    await main.waitForURL(`**/sessions/${id}/`);
    await main.goBack();

    await main.getByRole('button', { name: 'Sign out' }).click();
    await main.getByText('Summaries for therapists').waitFor();
    await tray.locator('[data-session="none"]').waitFor();
    const after = await main.evaluate(() => window.__VANTOR_FAKE__.state());
    assert.deepEqual(Object.keys(after.secure).filter((k) => k.endsWith('auth-token')), []);
    await context.close();
  });

  it('a link for another address than the one typed is not accepted', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const main = await openWindow(context, base, '/?auth_screen=email', { label: 'main' });
    await main.evaluate(() => localStorage.setItem('vantor:account-legal-consent', JSON.stringify({ acceptedAt: new Date().toISOString() })));
    await main.reload();
    await main.getByRole('textbox').fill('me@vantor.test');
    await main.getByRole('button', { name: 'Email me a link' }).click();
    await main.getByText('Check your inbox').waitFor();
    const res = await fetch(`${suite.cloud.url}/functions/v1/send_magic_link`, {
      method: 'POST',
      headers: { apikey: suite.cloud.anonKey, 'content-type': 'application/json' },
      body: JSON.stringify({ email: 'intruder@vantor.test', redirectTo: 'vantor://auth/callback' }),
    });
    assert.equal(res.status, 200);
    const foreign = suite.cloud.outbox.filter((m) => m.email === 'intruder@vantor.test').at(-1);
    await main.evaluate((link) => window.__VANTOR_FAKE__.programEmit('deep-link://new-url', [link]), foreign.link);
    await main.getByRole('alert').filter({ hasText: "Couldn't sign in" }).waitFor();
    assert.equal(await main.getByTestId('signed-in-as').count(), 0);
    await context.close();
  });

  it('the return page confirms an address that was not typed on this machine', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const res = await fetch(`${suite.cloud.url}/functions/v1/send_magic_link`, {
      method: 'POST',
      headers: { apikey: suite.cloud.anonKey, 'content-type': 'application/json' },
      body: JSON.stringify({ email: 'web@vantor.test', redirectTo: `${base}/auth/callback/` }),
    });
    assert.equal(res.status, 200);
    const mail = suite.cloud.outbox.filter((m) => m.email === 'web@vantor.test').at(-1);
    const tab = await openBrowserTab(context, '', mail.link);
    await tab.getByText('Continue as this account?').waitFor();
    await tab.getByRole('button', { name: 'Continue' }).click();
    await tab.waitForURL(`${base}/`);
    await tab.getByTestId('signed-in-as').waitFor();
    await context.close();
  });
});

describe('updates', () => {
  it('refuses to install while a recording runs, and installs once it stopped', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const seed = `localStorage.setItem('__vantor_fake_program__', JSON.stringify({ update: { version: '0.40.0' } }));`;
    const main = await openWindow(context, base, '/', { label: 'main', before: seed });
    const install = main.getByRole('button', { name: 'Update & restart' });
    await install.waitFor();
    await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-capture-event', 'STATUS recording 1718000000000'));
    await main.waitForURL('**/active-session/');
    await install.click();
    await toastWith(main, 'Wait for the recording and upload to finish').waitFor();
    let state = await main.evaluate(() => window.__VANTOR_FAKE__.state());
    assert.deepEqual([state.installed, state.relaunched], [[], 0]);
    await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-capture-event', 'STATUS stopped /rec/recording-1.flac'));
    await install.click();
    await main.waitForFunction(() => window.__VANTOR_FAKE__.state().relaunched === 1);
    state = await main.evaluate(() => window.__VANTOR_FAKE__.state());
    assert.deepEqual(state.installed, ['0.40.0']);
    await context.close();
  });
});

describe('account and release notes', () => {
  it('a profile that cannot be read shows the account error card until Try again reads it', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const main = await openWindow(context, base, '/?auth_screen=email', { label: 'main' });
    await main.evaluate(() => localStorage.setItem('vantor:account-legal-consent', JSON.stringify({ acceptedAt: new Date().toISOString() })));
    await main.reload();
    await main.getByRole('textbox').fill('profile-error@vantor.test');
    await main.getByRole('button', { name: 'Email me a link' }).click();
    await main.getByText('Check your inbox').waitFor();
    await fetch(`${suite.cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: 'therapist_profiles', status: 500, times: 1 }) });
    const mail = suite.cloud.outbox.filter((m) => m.email === 'profile-error@vantor.test').at(-1);
    await main.evaluate((link) => window.__VANTOR_FAKE__.programEmit('deep-link://new-url', [link]), mail.link);
    const card = main.getByTestId('account-load-error');
    await card.getByText("Couldn't load your account").waitFor();
    assert.equal(await main.getByTestId('signed-in-as').count(), 0);
    await card.getByRole('button', { name: 'Try again' }).click();
    await main.getByTestId('signed-in-as').waitFor();
    await context.close();
  });

  it("the menu's what's new says so when there are no release notes", async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const main = await openWindow(context, base, '/', { label: 'main' });
    await main.getByText('Summaries for therapists').waitFor();
    await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-menu-action', { action: 'whats_new' }, 'main'));
    await toastWith(main, 'Release notes are not available yet').waitFor();
    await context.close();
  });
});

describe('texts on screen', () => {
  it('the check finds a key, an unfilled placeholder, a broken value and English that has a translation', async () => {
    const dicts = await loadDictionaries();
    const text = `${dicts.de.auth.signIn.heroTitle} auth.signIn.emailTitle {count} undefined ${dicts.en.auth.signIn.heroSubtitle}`;
    assert.deepEqual(findLeftovers(text, 'de', dicts), [
      'key auth.signIn.emailTitle',
      'placeholder {count}',
      'value undefined',
      `untranslated auth.signIn.heroSubtitle: "${dicts.en.auth.signIn.heroSubtitle}"`,
    ]);
    assert.deepEqual(findLeftovers(dicts.de.auth.signIn.heroTitle, 'de', dicts), []);
  });

  it('no page shows a key, a placeholder or untranslated English in German or Russian', async () => {
    const dicts = await loadDictionaries();
    const { session } = await seedSession(suite.cloud);
    const pages = [
      ['/', 'main', null, 'auth-providers'],
      ['/?auth_screen=email', 'main', null, 'auth-email'],
      ['/active-session/?pickClient=1', 'main', session, 'active-client-picker'],
      ['/widget/', 'widget', session, 'widget-pill'],
      ['/tray/', 'tray', session, 'page'],
    ];
    for (const locale of ['de', 'ru']) {
      for (const [route, label, signedIn, ready] of pages) {
        const context = await suite.browser.newContext({ locale });
        const page = await programWindow(context, base, route, {
          label,
          session: signedIn,
          before: `localStorage.setItem('vantor:locale', '${locale}');`,
        });
        await page.getByTestId(ready).first().waitFor();
        await page.waitForFunction((l) => document.documentElement.lang === l || !!document.body.innerText, locale);
        assert.deepEqual(await leftoversOn(page, locale, dicts), [], `${locale} ${route}`);
        await context.close();
      }
    }
  });
});

describe('UI kit', () => {
  it('a dialog keeps Tab inside and Escape closes it', async () => {
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const main = await openWindow(context, base, '/', { label: 'main' });
    await main.getByText('Summaries for therapists').waitFor();
    await main.waitForFunction(() => window.__VANTOR_FAKE__.listenerCount('vantor-menu-action') > 0);
    await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-menu-action', { action: 'about' }, 'main'));
    const dialog = main.getByRole('dialog', { name: 'Vantor (Linux)' });
    await dialog.waitFor();
    for (let i = 0; i < 5; i += 1) {
      await main.keyboard.press(i % 2 ? 'Shift+Tab' : 'Tab');
      assert.equal(await dialog.evaluate((d) => d.contains(document.activeElement)), true, `focus left the dialog after ${i + 1} presses`);
    }
    await main.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await main.getByRole('button', { name: 'Continue with Email' }).click();
    await context.close();
  });
});

recordingRoad(() => suite);

// Each page area keeps its browser tests in a file of its own under areas/, exporting
// `register(getSuite)`; they share this run's browser, site and cloud.
const areasDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'areas');
const areaFiles = existsSync(areasDir) ? readdirSync(areasDir).filter((f) => f.endsWith('.mjs')).sort() : [];
for (const file of areaFiles) {
  const area = await import(pathToFileURL(path.join(areasDir, file)).href);
  area.register(() => suite);
}
