// The main window signed in: the sidebar's clients, the palette, content search and archiving.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createClient } from '@supabase/supabase-js';
import { openBrowserTab, programWindow, toastWith } from '../setup.mjs';
import { png } from '../png.mjs';

async function sessionOf(cloud, email) {
  const sb = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
  const { data, error } = await sb.auth.signInWithPassword({ email, password: 'demo-password' });
  if (error) throw new Error(`sign-in failed: ${error.message}`);
  return data;
}

/** A new account with a profile of its own, for steps that change or end an account. */
async function ownAccount(cloud, email, name) {
  const u = cloud.makeUser(email, { full_name: name });
  u.password = 'demo-password';
  cloud.tables.seed('therapist_profiles', u.id, [
    { id: u.id, display_name: name, country_code: 'PT', default_method: 'other', schedule_section_enabled: false, site_section_enabled: false, client_sort_mode: null, username: null, avatar_path: null, avatar_updated_at: null },
  ]);
  return sessionOf(cloud, email);
}

/** Width and height of a baseline or progressive JPEG. */
function jpegSize(bytes) {
  let i = 2;
  while (i < bytes.length) {
    const marker = bytes[i + 1];
    const len = bytes.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xc2) return { width: bytes.readUInt16BE(i + 7), height: bytes.readUInt16BE(i + 5) };
    i += 2 + len;
  }
  return null;
}

const names = (page) => page.getByTestId('client-list').getByTestId('client-row').locator('.vt-client-name').allTextContents();

export function register(getSuite) {
  describe('main window', () => {
    it('a first run: add clients inline, reorder one by keyboard, and the order survives a reload', async () => {
      const suite = getSuite();
      const data = await sessionOf(suite.cloud, 'fresh@vantor.test');
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      const welcome = main.getByTestId('first-run-welcome');
      await welcome.getByText('first analysis').waitFor();
      await main.keyboard.press('Escape');
      await welcome.waitFor({ state: 'detached' });
      await main.getByText('Start with your first session').waitFor();
      await main.getByRole('heading', { name: 'Add a client' }).waitFor();

      for (const name of ['Orla Finch', 'Pavel Dern']) {
        await main.getByTestId('sidebar-add-client').click();
        await main.getByTestId('inline-add-input').fill(name);
        await main.keyboard.press('Enter');
        await main.getByTestId('client-row').filter({ hasText: name }).waitFor();
      }
      const rows = suite.cloud.tables.visible('clients', data.user.id);
      assert.deepEqual(rows.map((r) => r.display_name).sort(), ['Orla Finch', 'Pavel Dern']);
      assert.deepEqual(await names(main), ['Orla Finch', 'Pavel Dern']);

      // A name that exists is not created twice without asking.
      await main.getByTestId('sidebar-add-client').click();
      await main.getByTestId('inline-add-input').fill('  orla   FINCH ');
      await main.keyboard.press('Enter');
      await main.getByRole('alert').filter({ hasText: 'Looks like you already have a client named Orla Finch.' }).waitFor();
      await main.keyboard.press('Escape');
      await main.keyboard.press('Escape');

      const pavel = main.getByTestId('client-row').filter({ hasText: 'Pavel Dern' }).locator('.vt-client-open');
      await pavel.focus();
      await main.keyboard.press('Space');
      await main.locator('.vt-client-open[aria-pressed="true"]').waitFor();
      // The keyboard sensor starts listening a task after the pick-up, and input may overtake that
      // task on a loaded machine; a second ArrowUp is harmless (nothing lies above the first row).
      const moved = main.locator('[aria-live]').filter({ hasText: 'Pavel Dern moved to position 1 of 2.' });
      for (let tries = 0; ; tries++) {
        await main.keyboard.press('ArrowUp');
        const ok = await moved.waitFor({ state: 'attached', timeout: 2000 }).then(() => true, () => false);
        if (ok) break;
        assert.ok(tries < 5, 'ArrowUp never moved the picked-up row');
      }
      await main.keyboard.press('Space');
      await main.locator('[aria-live]').filter({ hasText: 'Pavel Dern dropped at position 1 of 2.' }).waitFor({ state: 'attached' });
      await assertEventually(async () => assert.deepEqual(await names(main), ['Pavel Dern', 'Orla Finch']));
      await assertEventually(async () => {
        const byName = Object.fromEntries(suite.cloud.tables.visible('clients', data.user.id).map((r) => [r.display_name, r.client_order_position]));
        assert.ok(byName['Pavel Dern'] < byName['Orla Finch'], JSON.stringify(byName));
      });
      await main.reload();
      await main.getByTestId('client-row').first().waitFor();
      assert.deepEqual(await names(main), ['Pavel Dern', 'Orla Finch']);
      await context.close();
    });

    it('Ctrl+K opens the palette and Enter on a client opens its page', async () => {
      const suite = getSuite();
      const data = await sessionOf(suite.cloud, 'demo@vantor.test');
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      await main.getByTestId('client-row').first().waitFor();
      await main.keyboard.press('Control+K');
      const input = main.getByRole('combobox', { name: 'Search' });
      await input.waitFor();
      await input.fill('anna');
      await main.getByRole('option').first().filter({ hasText: 'Anna K.' }).waitFor();
      await main.keyboard.press('Enter');
      await main.waitForURL('**/clients/client-2/');
      await context.close();
    });

    it('a content search finds a transcript and opens its session with the text to find', async () => {
      const suite = getSuite();
      const data = await sessionOf(suite.cloud, 'demo@vantor.test');
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      await main.getByTestId('client-row').first().waitFor();
      await main.getByTestId('nav-search').click();
      await main.getByRole('combobox', { name: 'Search' }).fill('lighthouse');
      const hit = main.getByRole('option').filter({ hasText: 'lighthouse dream' });
      await hit.waitFor();
      await hit.click();
      await main.waitForURL((u) => u.pathname.startsWith('/sessions/5b1c6f3e-2a7d-4e0f-9c41-7d2e8a6b3f10') && u.searchParams.get('find') === 'lighthouse' && u.searchParams.get('tab') === 'transcript');
      await context.close();
    });

    it('archive and Restore within the toast leave clients and appointments as they were', async () => {
      const suite = getSuite();
      const data = await sessionOf(suite.cloud, 'demo@vantor.test');
      const uid = data.user.id;
      const tomorrow = new Date(Date.now() + 86_400_000).toISOString().slice(0, 10);
      suite.cloud.tables.seed('appointments', uid, [
        { id: 'appt-keep-1', therapist_id: uid, client_id: 'client-2', date_key: tomorrow, start_min: 600, duration_min: 50, status: 'scheduled', deleted_at: null, recurrence: null },
      ]);
      const before = JSON.stringify(suite.cloud.tables.visible('appointments', uid));
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      const row = main.getByTestId('client-row').filter({ hasText: 'Anna K.' });
      await row.hover();
      await row.getByRole('button', { name: 'Actions for Anna K.' }).click();
      await main.getByRole('menuitem', { name: 'Archive' }).click();
      await main.getByRole('alertdialog').getByRole('button', { name: 'Archive' }).click();
      await toastWith(main, 'Anna K. archived').waitFor();
      assert.equal(await main.getByTestId('client-row').filter({ hasText: 'Anna K.' }).count(), 0);
      await main.getByRole('button', { name: 'Restore' }).click();
      await main.getByTestId('client-row').filter({ hasText: 'Anna K.' }).waitFor();
      await assertEventually(() => assert.equal(suite.cloud.tables.visible('clients', uid).find((r) => r.id === 'client-2').archived_at, null));
      await new Promise((r) => setTimeout(r, 7000));
      assert.equal(JSON.stringify(suite.cloud.tables.visible('appointments', uid)), before);
      await context.close();
    });

    it('onboarding takes a new account from the wizard to the shell', async () => {
      const suite = getSuite();
      const data = await sessionOf(suite.cloud, 'new@vantor.test');
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const consent = `localStorage.setItem('vantor:account-legal-consent', JSON.stringify({ acceptedAt: '2026-01-01T00:00:00Z' }));`;
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session, before: consent });
      const wizard = main.getByTestId('onboarding');
      await wizard.getByRole('heading', { name: 'Tell us about you' }).waitFor();
      await wizard.getByLabel('Name', { exact: true }).fill('Nadia Roth');
      await wizard.getByTestId('country-search').fill('portu');
      await wizard.getByRole('option', { name: 'Portugal' }).click();
      await wizard.getByRole('button', { name: 'CBT', exact: true }).click();
      await wizard.getByTestId('onboarding-continue').click();
      await wizard.getByRole('heading', { name: 'How did you find Vantor?' }).waitFor();
      const row = suite.cloud.tables.visible('therapist_profiles', data.user.id)[0];
      assert.equal(row.display_name, 'Nadia Roth');
      assert.equal(row.country_code, 'PT');
      assert.match(row.username, /^[a-z0-9_]{3,30}$/);
      await wizard.getByRole('button', { name: 'Skip' }).click();
      await wizard.getByRole('heading', { name: 'Core principles' }).waitFor();
      await wizard.getByTestId('onboarding-continue').click();
      await wizard.getByRole('heading', { name: 'Let Vantor record you and your client' }).waitFor();
      await wizard.getByRole('button', { name: 'Continue' }).click();
      // Inside the program the wizard ends on the reminders step.
      await wizard.getByRole('heading', { name: 'Turn on reminders' }).waitFor();
      await wizard.getByTestId('onboarding-continue').click();
      await main.getByTestId('workspace').waitFor();
      await main.getByText('Start with your first session').waitFor();
      await context.close();
    });

    it('a spent sign-in link that returns to the main page shows the expired-link screen and its way on', async () => {
      const suite = getSuite();
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const page = await openBrowserTab(context, suite.site.url, '/#error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid+or+has+expired');
      const card = page.getByTestId('auth-expired');
      await card.getByText('This link has expired').waitFor();
      // The answer leaves the address at once.
      assert.equal(new URL(page.url()).hash, '');
      await card.getByRole('button', { name: 'Send a new link' }).click();
      await page.getByTestId('auth-email').waitFor();
      assert.equal(new URL(page.url()).search, '?auth_screen=email');
      await page.goto(`${suite.site.url}/?code=not-a-code-anyone-issued`);
      await page.getByTestId('auth-expired').getByRole('button', { name: 'Back to sign in' }).click();
      await page.getByTestId('auth-providers').waitFor();
      assert.equal(new URL(page.url()).search, '');
      await context.close();
    });

    it('deleting a session waits out its Undo toast; Undo keeps it', async () => {
      const suite = getSuite();
      const data = await sessionOf(suite.cloud, 'demo@vantor.test');
      const uid = data.user.id;
      const now = new Date();
      suite.cloud.tables.seed('sessions', uid, [
        { id: 'e2e-undo-session', therapist_id: uid, client_id: 'client-2', status: 'ready', session_date: now.toISOString().slice(0, 10), created_at: now.toISOString(), duration_seconds: 2700 },
      ]);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      const row = main.getByTestId('session-row').filter({ has: main.locator('a[href="/sessions/e2e-undo-session/"], a[href="/sessions/e2e-undo-session"]') });
      const exists = () => suite.cloud.tables.visible('sessions', uid).some((r) => r.id === 'e2e-undo-session');
      const remove = async () => {
        await row.getByRole('button', { name: 'Delete session' }).click();
        await main.getByRole('alertdialog').getByRole('button', { name: 'Delete' }).click();
        await row.waitFor({ state: 'detached' });
      };
      await row.waitFor();
      await remove();
      await toastWith(main, 'Session deleted').getByRole('button', { name: 'Undo' }).click();
      await row.waitFor();
      await new Promise((r) => setTimeout(r, 7000));
      assert.ok(exists(), 'Undo within the toast never deletes');
      await remove();
      await assertEventually(() => assert.ok(!exists(), 'deleted once the toast has passed'), 15_000);
      await context.close();
    });

    it('a narrow browser window trades the sidebar for the tab bar, and back when wide', async () => {
      const suite = getSuite();
      const data = await sessionOf(suite.cloud, 'demo@vantor.test');
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 420, height: 800 } });
      // The shared account has been used on the web by other cases; this browser is the therapist's
      // own, so the new-browser question does not come up.
      const seeded = `localStorage.setItem('sb-127-auth-token', ${JSON.stringify(JSON.stringify(data.session))}); localStorage.setItem('vantor:web-device-trust:v1', 'own');`;
      await context.addInitScript({ content: seeded });
      const page = await openBrowserTab(context, suite.site.url, '/');
      await page.getByTestId('mobile-tabs').waitFor();
      assert.equal(await page.locator('.vt-frame-sidebar').count(), 0);
      await page.getByTestId('mobile-tab-clients').click();
      await page.locator('.vt-mobile-clients').getByTestId('client-row').filter({ hasText: 'Anna K.' }).waitFor();
      await page.setViewportSize({ width: 1100, height: 800 });
      await page.locator('.vt-frame-sidebar').waitFor();
      assert.equal(await page.getByTestId('mobile-tabs').count(), 0);
      await context.close();
    });

    it('a large photo is stored as a JPEG that fits 512 px', async () => {
      const suite = getSuite();
      const data = await ownAccount(suite.cloud, 'photo@vantor.test', 'Photo Therapist');
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/?addClient=Mira%20Lund', { label: 'main', session: data.session });
      const dialog = main.getByRole('dialog');
      await dialog.getByLabel('Photo').setInputFiles({ name: 'mira.png', mimeType: 'image/png', buffer: png(1600, 1200) });
      await dialog.getByRole('button', { name: 'Add client' }).click();
      await main.waitForURL('**/clients/**');
      const row = suite.cloud.tables.visible('clients', data.user.id).find((r) => r.display_name === 'Mira Lund');
      assert.ok(row?.avatar_path, 'the client points at its photo');
      const stored = suite.cloud.storage.get(`client-avatars/${row.avatar_path}`);
      assert.equal(stored.contentType, 'image/jpeg');
      assert.deepEqual(jpegSize(stored.bytes), { width: 512, height: 384 });
      await context.close();
    });

    it('client tests taken on the web site become clients once the profile shows', async () => {
      const suite = getSuite();
      const data = await ownAccount(suite.cloud, 'tests@vantor.test', 'Tests Therapist');
      suite.cloud.seedState.clientTestLinks.set('tests@vantor.test', [{ clientName: 'Tess Quill' }, { clientName: 'Tess Quill' }, { clientName: 'Ivo Brandt' }]);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      await toastWith(main, '2 clients added from test links').waitFor();
      await main.getByTestId('client-row').filter({ hasText: 'Ivo Brandt' }).waitFor();
      assert.deepEqual((await names(main)).sort(), ['Ivo Brandt', 'Tess Quill']);
      await context.close();
    });

    it('test-auth mode shows the shell without the account until a sign-out', async () => {
      const suite = getSuite();
      const data = await sessionOf(suite.cloud, 'demo@vantor.test');
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      await main.getByTestId('client-row').filter({ hasText: 'Anna K.' }).waitFor();
      await main.evaluate(() => window.dispatchEvent(new window.CustomEvent('vantor:menu-action', { detail: { action: 'test_auth' } })));
      await main.getByText('Start with your first session').waitFor();
      assert.equal(await main.getByTestId('client-row').count(), 0);
      await main.reload();
      await main.getByTestId('workspace').waitFor();
      await main.getByText('Start with your first session').waitFor();
      assert.equal(await main.getByTestId('client-row').count(), 0);
      assert.equal(await main.evaluate(() => localStorage.getItem('vantor:test-auth')), '1');
      await main.evaluate(() => window.dispatchEvent(new window.CustomEvent('vantor:menu-action', { detail: { action: 'sign_out' } })));
      // The stored session was never touched: the account comes back.
      await main.getByTestId('client-row').filter({ hasText: 'Anna K.' }).waitFor();
      assert.equal(await main.evaluate(() => localStorage.getItem('vantor:test-auth')), null);
      await context.close();
    });

    it('a confirmed change of e-mail address reaches the open window with a toast naming the new address', async () => {
      const suite = getSuite();
      const data = await ownAccount(suite.cloud, 'moving@vantor.test', 'Moving Therapist');
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      await main.getByRole('button', { name: 'Open account menu for Moving Therapist' }).click();
      await main.getByRole('menuitem', { name: 'Settings' }).click();
      await main.getByRole('button', { name: 'Change email' }).click();
      await main.getByTestId('new-email').fill('moved@vantor.test');
      await main.getByRole('button', { name: 'Send confirmation' }).click();
      await main.getByText('Check your inbox').waitFor();
      await main.getByRole('button', { name: 'Done' }).click();
      assert.match(await main.getByTestId('settings-email').textContent(), /moving@vantor\.test/);
      assert.equal(await toastWith(main, 'Your email was changed').count(), 0, 'asking for a change changes nothing yet');

      // The confirmation link is opened in the browser; the service sends it on to the program.
      const mail = suite.cloud.outbox.filter((m) => m.kind === 'email_change' && m.email === 'moved@vantor.test').at(-1);
      assert.ok(mail, 'a confirmation link was mailed to the new address');
      const answer = await fetch(mail.link, { redirect: 'manual' });
      assert.equal(answer.status, 303);
      assert.equal(suite.cloud.users.get(data.user.id).email, 'moved@vantor.test');

      // Another window of the program stores the session that carries the new address.
      const fresh = await sessionOf(suite.cloud, 'moved@vantor.test');
      assert.equal(fresh.user.id, data.user.id);
      await main.evaluate(async (value) => {
        await window.__VANTOR_IPC__.invoke('secure_store_set', { key: 'sb-127-auth-token', value });
        window.__VANTOR_IPC__.emit('vantor-secure-store-changed', { key: 'sb-127-auth-token', from: 'another-window' });
      }, JSON.stringify(fresh.session));
      // The strip shows the sentence without its closing period.
      await toastWith(main, 'Your email was changed to moved@vantor.test').waitFor();
      await main.getByTestId('settings-email').filter({ hasText: 'moved@vantor.test' }).waitFor();
      // Same user: the shell stays where it was.
      assert.equal(await main.getByRole('button', { name: 'Open account menu for Moving Therapist' }).count(), 1);
      await context.close();
    });

    it('account settings are read ahead, and deleting the account ends at sign-in with nothing left', async () => {
      const suite = getSuite();
      const data = await ownAccount(suite.cloud, 'leaving@vantor.test', 'Leaving Therapist');
      const uid = data.user.id;
      suite.cloud.tables.seed('clients', uid, [{ id: 'leaving-client', therapist_id: uid, display_name: 'Olek Varga', archived_at: null, is_demo: false, client_order_position: 1024, created_at: '2026-12-01T09:00:00Z' }]);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      await main.getByTestId('client-row').filter({ hasText: 'Olek Varga' }).waitFor();
      await assertEventually(() => assert.ok(suite.cloud.calls.some((c) => c.kind === 'table' && c.table === 'user_methodologies' && c.userId === uid), 'approaches read ahead'));
      await main.getByRole('button', { name: 'Open account menu for Leaving Therapist' }).click();
      await main.getByRole('menuitem', { name: 'Settings' }).click();
      assert.equal(await main.getByTestId('settings-name').inputValue(), 'Leaving Therapist');
      assert.ok(await main.evaluate((k) => localStorage.getItem(k) !== null, `vantor:client-order:${uid}`));
      await main.getByRole('button', { name: 'Delete account' }).click();
      await main.getByTestId('delete-account-dialog').getByRole('button', { name: 'Delete account' }).click();
      await main.getByTestId('auth-providers').waitFor();
      assert.equal(suite.cloud.tables.visible('therapist_profiles', uid).length, 0);
      assert.equal(suite.cloud.tables.visible('clients', uid).length, 0);
      const left = await main.evaluate(() => Object.keys(localStorage).filter((k) => /^vantor:(client-order|onboarding|account-boot)/.test(k)));
      assert.deepEqual(left, []);
      await context.close();
    });
  });
}

async function assertEventually(check, timeoutMs = 30_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    try {
      return await check();
    } catch (e) {
      if (Date.now() > end) throw e;
      await new Promise((r) => setTimeout(r, 100));
    }
  }
}
