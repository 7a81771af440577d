// The operators' console against the fake cloud: a therapist's account is refused, an operator's
// account sees the six tabs, and a saved override reaches the cloud and comes back as overridden.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow } from '../setup.mjs';
import { ADMIN_EMAIL, SEED_EMAIL } from '../../../fakes/cloud/seed.mjs';

async function signInWithPassword(page, email) {
  await page.getByTestId('admin-sign-in').waitFor();
  await page.getByLabel('Email').fill(email);
  await page.getByRole('button', { name: 'Use a password instead' }).click();
  await page.getByLabel('Password').fill('demo-password');
  await page.getByLabel('Password').press('Enter');
}

export function register(getSuite) {
  describe('admin console', () => {
    it('a therapist account sees the not-admin text and no tabs', async () => {
      const suite = getSuite();
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const page = await programWindow(context, suite.site.url, '/admin/');
      await signInWithPassword(page, SEED_EMAIL);
      await page.getByTestId('admin-forbidden').waitFor();
      assert.equal(await page.getByTestId('admin-forbidden').innerText(), 'Your account is not an admin. Ask to be added to app_admins.');
      assert.equal(await page.getByRole('tab').count(), 0);
      await context.close();
    });

    it('an operator sees six tabs and a saved override comes back as overridden', async () => {
      const suite = getSuite();
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const page = await programWindow(context, suite.site.url, '/admin/?q=recap');
      await signInWithPassword(page, ADMIN_EMAIL);
      await page.getByTestId('admin-ready').waitFor();
      assert.deepEqual(await page.getByRole('tab').allInnerTexts(), ['Prompts', 'Note blocks', 'Knowledge packs', 'Models', 'Routing', 'Sessions']);
      // The address's q filters the fragments.
      assert.equal(await page.getByTestId('admin-prompt-count').innerText(), '1 fragment(s)');
      const card = page.getByTestId('admin-prompt-card');
      await card.getByRole('button', { name: /Client recap intro/ }).click();
      const save = card.getByRole('button', { name: 'Save override' });
      assert.equal(await save.isDisabled(), true, 'nothing to save before an edit');
      await card.locator('textarea').first().fill('Greet the client <b>by name</b>.');
      await save.click();
      await page.getByRole('status').filter({ hasText: 'Saved recap.intro' }).waitFor();
      await card.getByText(/^overridden v\d+$/).waitFor();
      const saved = suite.cloud.calls.filter((c) => c.name === 'admin_prompts' && c.body.action === 'save_override');
      assert.deepEqual(saved.at(-1).body, { action: 'save_override', prompt_key: 'recap.intro', content: 'Greet the client <b>by name</b>.', is_active: true });
      await page.getByRole('tab', { name: 'Sessions' }).click();
      await page.getByTestId('admin-latency').getByText('4.2s').waitFor();
      await context.close();
    });
  });
}
