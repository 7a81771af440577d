// The main window signed in: the sidebar's clients, the palette, content search and archiving.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createClient } from '@supabase/supabase-js';
import { programWindow } from '../setup.mjs';

async function sessionOf(cloud, email) {
  const sb = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
  const { data, error } = await sb.auth.signInWithPassword({ email, password: 'demo-password' });
  if (error) throw new Error(`sign-in failed: ${error.message}`);
  return data;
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
      await main.keyboard.press('ArrowUp');
      await main.locator('[aria-live]').filter({ hasText: 'Pavel Dern moved to position 1 of 2.' }).waitFor({ state: 'attached' });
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
      await main.locator('.vt-toast-message').filter({ hasText: 'Anna K. archived' }).waitFor();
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
