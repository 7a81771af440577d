// Settings against the fake cloud: the account shows the seeded profile, switching the app language
// to Ukrainian turns the whole window Ukrainian, and the photo, schedule and currency settings are stored.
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

    it('stores a profile photo, the schedule settings saved inline, and the currencies ticked', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const uid = data.session.user.id;
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 1000 } });
      const page = await programWindow(context, suite.site.url, '/?settings=1&section=account', { label: 'main', session: data.session });
      try {
        await page.getByTestId('settings-account').waitFor();
        // A 1x1 PNG.
        const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');
        await page.getByTestId('settings-photo').getByTestId('photo-file').setInputFiles({ name: 'me.png', mimeType: 'image/png', buffer: png });
        await page.getByTestId('settings-photo').locator('img[src^="http"]').waitFor();
        const stored = suite.cloud.storage.get(`therapist-avatars/${uid}/avatar`);
        assert.ok(stored, 'the photo is in the bucket');
        const profile = suite.cloud.tables.visible('therapist_profiles', uid)[0];
        assert.equal(profile.avatar_path, `${uid}/avatar`);

        await page.getByTestId('settings-nav-schedule').click();
        const inline = page.getByTestId('schedule-settings-inline');
        await inline.waitFor();
        await inline.getByRole('tab', { name: 'Sessions' }).click();
        await inline.getByText('Default duration').waitFor();
        const before = JSON.stringify(suite.cloud.tables.visible('schedule_settings', uid)[0]?.settings ?? null);
        await inline.getByRole('combobox').first().click();
        await page.getByRole('option', { name: /^90/ }).click();
        await inline.getByTestId('settings-save').click();
        for (let i = 0; i < 50 && JSON.stringify(suite.cloud.tables.visible('schedule_settings', uid)[0]?.settings ?? null) === before; i += 1) await page.waitForTimeout(100);
        assert.equal(suite.cloud.tables.visible('schedule_settings', uid)[0]?.settings?.sessionDurationMin, 90);

        await page.getByTestId('settings-nav-preferences').click();
        await page.getByTestId('settings-currencies').waitFor();
        await page.getByTestId('currency-GBP').check();
        const prefs = JSON.parse(await page.evaluate(() => localStorage.getItem('vantor:schedule:prefs:v1')));
        assert.ok(prefs.enabledCurrencies.includes('GBP'));
      } finally {
        await context.close();
      }
    });
  });
}
