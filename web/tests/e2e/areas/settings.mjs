// Settings against the fake cloud: the account shows the seeded profile, and switching the app
// language to Ukrainian turns the whole window Ukrainian.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession } from '../setup.mjs';

export function register(getSuite) {
  describe('settings', () => {
    it('shows the seeded account, and Ukrainian chosen in preferences turns the window Ukrainian', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      const page = await programWindow(context, suite.site.url, '/?settings=1&section=account', { label: 'main', session: data.session });
      try {
        await page.getByTestId('settings-account').waitFor();
        assert.equal(await page.getByTestId('settings-name').inputValue(), 'Demo Therapist');
        assert.match(await page.getByTestId('settings-email').textContent(), /demo@vantor\.test/);
        assert.equal(await page.getByTestId('settings-approaches').getByRole('button', { name: 'CBT' }).getAttribute('aria-pressed'), 'true');

        await page.getByTestId('settings-nav-preferences').click();
        await page.getByTestId('settings-language').waitFor();
        assert.match(page.url(), /section=preferences/);
        await page.getByTestId('pref-app-language').selectOption('uk');
        await page.getByRole('heading', { name: 'Параметри', level: 1 }).waitFor();
        assert.equal(await page.getByTestId('pref-app-language').inputValue(), 'uk');
        const nav = page.getByRole('navigation', { name: 'Налаштування' });
        for (const label of ['Обліковий запис', 'Інтеграції', 'Дані та приватність', 'Довідковий центр']) await nav.getByText(label, { exact: true }).waitFor();
        // The shell around the settings follows too.
        await page.getByTestId('nav-insights').getByText('Аналітика').waitFor();
        assert.doesNotMatch(await page.getByTestId('settings').textContent(), /Preferences|Account|Back to app/);
      } finally {
        await context.close();
      }
    });
  });
}
