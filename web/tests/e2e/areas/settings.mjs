// Settings against the fake cloud: the account shows the seeded profile, switching the app language
// to Ukrainian turns the whole window Ukrainian, the photo, schedule and currency settings are stored,
// the payout notifier announces payouts oldest first, and Telegram links, changes and recovers.
import { afterEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { FAKE_TELEGRAM_BOT, programWindow, seedSession, toastWith } from '../setup.mjs';

const FLAGS = ['vantor-referral', 'vantor-telegram-bot', 'vantor-client-feedback'];

/** Waits until `read` gives a value `ok` accepts; fails with the last value seen. */
async function until(page, read, ok, what) {
  let last;
  for (let i = 0; i < 300; i += 1) {
    last = await read();
    if (ok(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what}: last seen ${JSON.stringify(last)}`);
}

async function failNext(cloud, body) {
  const r = await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify(body), headers: { 'content-type': 'application/json' } });
  assert.ok(r.ok, 'the fake cloud took the failure');
}

export function register(getSuite) {
  describe('settings', () => {
    afterEach(() => {
      const { cloud } = getSuite();
      for (const f of FLAGS) delete cloud.seedState.flags[f];
      cloud.seedState.referrals.clear();
      for (const t of ['telegram_links', 'telegram_settings']) cloud.tables.table(t).splice(0);
    });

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
    it('announces the first payout in a dialog and the next month as a toast at the following check, each marked seen', async () => {
      const suite = getSuite();
      suite.cloud.seedState.flags['vantor-referral'] = true;
      const data = await seedSession(suite.cloud);
      const uid = data.session.user.id;
      // Listed newest first: the notifier must still take the older month first.
      const payouts = [
        { id: 'pay-oct', month: '2026-10', cents: 12_550, seen: false, first: false },
        { id: 'pay-sep', month: '2026-09', cents: 10_000, seen: false, first: true },
      ];
      suite.cloud.seedState.referrals.set(uid, { link: 'https://vantor.app/r/demo', signed_up: 3, paid: 2, payout_due_cents: 0, payout_method: null, payout_masked: '', payout_extra: '', payouts });
      const seen = () => Promise.resolve(payouts.filter((p) => p.seen).map((p) => p.id));
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      await context.clock.install();
      const page = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      try {
        await page.getByTestId('nav-insights').waitFor();
        await page.clock.runFor(25_000);
        const dialog = page.getByTestId('first-payout-dialog');
        await dialog.getByText('$100 is on its way to you.', { exact: false }).waitFor();
        await until(page, seen, (ids) => ids.length > 0, 'the first payout marked seen');
        assert.deepEqual(await seen(), ['pay-sep']);
        assert.equal(await toastWith(page, 'Your payout for').count(), 0, 'one announcement per check');
        await dialog.getByRole('button', { name: 'Close' }).click();
        await dialog.waitFor({ state: 'detached' });

        await page.clock.runFor(600_000);
        // Wherever the window shows toasts (the strip drops a message's closing period).
        const toast = toastWith(page, 'Your payout for October 2026 was sent: $125.50');
        await toast.waitFor();
        await until(page, seen, (ids) => ids.length === 2, 'the second payout marked seen');
        await toast.getByRole('button', { name: 'View' }).click();
        await page.locator('[data-testid="settings"][data-section="referral"]').waitFor();
        assert.equal(await page.getByTestId('first-payout-dialog').count(), 0, 'the dialog is not shown again');
      } finally {
        await context.close();
      }
    });

    it('dialogs opened from a settings button by keyboard close on Escape back to that button', async () => {
      const suite = getSuite();
      const { cloud } = suite;
      const data = await seedSession(cloud);
      const uid = data.session.user.id;
      cloud.seedState.flags['vantor-client-feedback'] = true;
      cloud.seedState.flags['vantor-referral'] = true;
      cloud.seedState.referrals.set(uid, { link: 'https://vantor.app/r/demo', signed_up: 1, paid: 0, payout_due_cents: 0, payout_method: null, payout_masked: '', payout_extra: '', payouts: [] });
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      try {
        const rows = [
          { section: 'preferences', button: (page) => page.getByTestId('settings-feedback-link').getByRole('button', { name: 'Get link' }), open: (page) => page.getByTestId('feedback-message').getByText('/f/', { exact: false }) },
          { section: 'referral', button: (page) => page.getByTestId('payout-edit'), open: (page) => page.getByTestId('payout-editor') },
        ];
        for (const row of rows) {
          const page = await programWindow(context, suite.site.url, `/?settings=1&section=${row.section}`, { label: 'main', session: data.session });
          const button = row.button(page);
          await button.focus();
          await page.keyboard.press('Enter');
          await row.open(page).waitFor();
          const dialog = page.getByRole('dialog');
          await until(page, () => dialog.evaluate((d) => d.contains(document.activeElement)), (inside) => inside, `${row.section}: focus moves into the dialog`);
          await page.keyboard.press('Escape');
          await dialog.waitFor({ state: 'detached' });
          await until(page, () => button.evaluate((b) => b === document.activeElement), (back) => back, `${row.section}: focus is back on the button`);
          await page.close();
        }
      } finally {
        await context.close();
      }
    });

    it('the payout method is one tab stop on the chosen chip, and arrows move the choice', async () => {
      const suite = getSuite();
      const { cloud } = suite;
      const data = await seedSession(cloud);
      cloud.seedState.flags['vantor-referral'] = true;
      cloud.seedState.referrals.set(data.session.user.id, { link: 'https://vantor.app/r/demo', signed_up: 1, paid: 0, payout_due_cents: 0, payout_method: 'sepa', payout_masked: '•••• 3000', payout_extra: 'Demo', payouts: [] });
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      try {
        const page = await programWindow(context, suite.site.url, '/?settings=1&section=referral', { label: 'main', session: data.session });
        await page.getByTestId('payout-edit').focus();
        await page.keyboard.press('Enter');
        const editor = page.getByTestId('payout-editor');
        const focusedName = () => page.evaluate(() => document.activeElement?.textContent ?? document.activeElement?.tagName ?? '');
        const chosen = () => editor.getByRole('radio', { checked: true }).textContent();
        // The stored method is where the keyboard lands, not the first chip.
        await until(page, focusedName, (n) => n === 'Bank transfer (IBAN)', 'focus on the stored method');
        await page.keyboard.press('ArrowRight');
        await until(page, chosen, (n) => n === 'PIX', 'ArrowRight chooses the next method');
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('ArrowLeft');
        await until(page, chosen, (n) => n === 'PayPal', 'ArrowLeft twice goes back past the stored one');
        assert.equal(await focusedName(), 'PayPal', 'focus follows the choice');
        // One Tab leaves the group for the value field of the chosen method.
        await page.keyboard.press('Tab');
        await until(page, () => page.evaluate(() => document.activeElement?.getAttribute('data-testid')), (id) => id === 'payout-value', 'Tab goes from the methods to the value');
        await editor.getByText('E-mail of your account').waitFor();
      } finally {
        await context.close();
      }
    });

    it('Telegram: a failed read offers a retry, Connect opens the bot and waits for the link, settings are stored and a failed write is undone', async () => {
      const suite = getSuite();
      suite.cloud.seedState.flags['vantor-telegram-bot'] = true;
      const data = await seedSession(suite.cloud);
      const uid = data.session.user.id;
      await failNext(suite.cloud, { table: 'telegram_links', method: 'GET', times: 1 });
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      const page = await programWindow(context, suite.site.url, '/?settings=1&section=telegram', { label: 'main', session: data.session });
      try {
        const failed = page.getByTestId('settings-telegram-failed');
        await failed.getByText("Couldn't load your Telegram connection.").waitFor();
        await failed.getByRole('button', { name: 'Try again' }).click();

        const section = page.getByTestId('settings-telegram');
        await section.getByTestId('telegram-connect').click();
        await section.getByTestId('telegram-waiting').waitFor();
        const opened = await page.evaluate(() => window.__VANTOR_FAKE__.state().opened);
        assert.equal(opened.length, 1, `one link opened: ${JSON.stringify(opened)}`);
        assert.match(opened[0], new RegExp(`^https://t\\.me/${FAKE_TELEGRAM_BOT}\\?start=[A-Za-z0-9_-]+$`));
        // The bot links the account; the page's next read finds it.
        suite.cloud.tables.insert('telegram_links', uid, { therapist_id: uid, telegram_username: 'demo_therapist' }, new URLSearchParams());
        await section.getByTestId('telegram-linked').getByText('@demo_therapist is connected').waitFor();
        assert.equal(await section.getByTestId('telegram-waiting').count(), 0);

        const settingsRow = () => Promise.resolve(suite.cloud.tables.visible('telegram_settings', uid)[0] ?? null);
        await section.getByTestId('telegram-prep-minutes').selectOption('30');
        await until(page, settingsRow, (r) => r?.prep_minutes === 30, 'prep minutes stored');

        await failNext(suite.cloud, { table: 'telegram_settings', method: 'POST', times: 1 });
        const agenda = section.getByTestId('telegram-agenda').getByRole('switch');
        assert.equal(await agenda.getAttribute('aria-checked'), 'true');
        await agenda.click();
        await toastWith(page, "Couldn't save").waitFor();
        await until(page, () => agenda.getAttribute('aria-checked'), (v) => v === 'true', 'the agenda switch back on');
        assert.notEqual((await settingsRow())?.agenda_enabled, false, 'nothing stored by the failed write');

        await section.getByRole('button', { name: 'Disconnect' }).click();
        await section.getByTestId('telegram-connect').waitFor();
        assert.equal(suite.cloud.tables.visible('telegram_links', uid).length, 0);
      } finally {
        await context.close();
      }
    });
  });
}
