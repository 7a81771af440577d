// The website creation wizard in a browser tab against the fake cloud: read from links, go through
// the seven steps and land on the draft address; a malformed draft token asks the cloud nothing.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowserTab } from '../setup.mjs';

const DRAFT_PAGE = /^https:\/\/vantor\.app\/i\/([A-Za-z0-9_-]{22,64})$/;

export function register(getSuite) {
  describe('website creation wizard', () => {
    it('reads the links, goes through seven steps and opens the saved draft', async () => {
      const suite = getSuite();
      const context = await suite.browser.newContext({ locale: 'en-US' });
      // The draft page lives on the product's host; the test only needs to see it being opened.
      await context.route(DRAFT_PAGE, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<p>draft</p>' }));
      await context.addInitScript(() => localStorage.setItem('vantor:locale', 'en'));
      const page = await openBrowserTab(context, suite.site.url, '/create/');
      await page.getByTestId('create-links').waitFor();
      await page.getByLabel('Link 1').fill('t.me/anna_psy, anna-psy.example');
      await page.getByRole('button', { name: 'Fill in from my links' }).click();
      await page.getByTestId('create-reading').waitFor();
      await page.locator('[data-testid="create-steps"][data-step="1"]').waitFor({ timeout: 30_000 });
      assert.equal(await page.getByLabel('Name').inputValue(), 'Anna Smirnova');
      assert.equal(await page.getByLabel('Website address').inputValue(), 'anna_smirnova', 'the address follows the read name');
      await page.getByLabel('Name').fill('Anna Maria Smirnova');
      assert.equal(await page.getByLabel('Website address').inputValue(), 'anna_maria_smirnova');
      await page.getByRole('button', { name: 'Next' }).click();
      // Place: in person only, with an office in the city.
      await page.getByRole('button', { name: 'Online', exact: true }).click();
      await page.getByRole('button', { name: 'In person', exact: true }).click();
      await page.getByLabel('City').fill('Lisbon');
      await page.getByLabel('Office address').fill('Rua Augusta 10');
      for (let step = 2; step <= 7; step += 1) {
        if (step === 4) {
          // The requests step is the site editor's: a suggestion chip appends itself.
          const chip = (await page.getByTestId('site-req-chip').first().textContent()).replace(/^\+\s*/, '');
          await page.getByTestId('site-req-chip').first().click();
          assert.match(await page.getByTestId('site-req-text').inputValue(), new RegExp(`${chip}$`));
        }
        if (step === 5) await page.getByRole('textbox', { name: /^Price/ }).fill('80');
        await page.getByRole('button', { name: step === 7 ? 'Create my site' : 'Next' }).click();
        if (step < 7) await page.locator(`[data-testid="create-steps"][data-step="${step + 1}"]`).waitFor();
      }
      await page.waitForURL(DRAFT_PAGE, { timeout: 30_000 });
      const token = DRAFT_PAGE.exec(page.url())[1];
      const draft = suite.cloud.seedState.wizardDrafts.get(token);
      assert.ok(draft, 'the draft opened is the one saved');
      const { profile, settings } = draft.saves.at(-1);
      assert.equal(draft.saves.length, 1);
      assert.equal(profile.displayName, 'Anna Maria Smirnova');
      assert.equal(profile.username, 'anna_maria_smirnova');
      assert.deepEqual(profile.languages, ['English']);
      assert.deepEqual(settings.v.services.map((s) => [s.formats, s.price, s.dur]), [[['inperson'], '80', '50']]);
      assert.equal(settings.v.address, 'Rua Augusta 10, Lisbon');
      // The read Telegram contact stands in for calendar booking before an account exists.
      assert.equal(settings.v.bookMode, 'tg');
      // The requests typed through the chip bring their block.
      assert.deepEqual(settings.added, ['about', 'req', 'prices', 'approach', 'process', 'faq', 'office', 'crisis']);
      // Dictionary texts bind short words with no-break spaces.
      assert.match(settings.v.about.replace(/\u00A0/g, ' '), /^I'm a therapist\. I see clients in person in Lisbon\.$/);
      await context.close();
    });

    it('a malformed draft token shows the gone screen without asking the cloud', async () => {
      const suite = getSuite();
      const context = await suite.browser.newContext({ locale: 'en-US' });
      await context.addInitScript(() => localStorage.setItem('vantor:locale', 'en'));
      const cloudRequests = [];
      context.on('request', (r) => {
        if (r.url().startsWith(suite.cloud.url)) cloudRequests.push(r.url());
      });
      for (const bad of ['a'.repeat(21), `${'a'.repeat(24)}.b`]) {
        const page = await openBrowserTab(context, suite.site.url, `/create/?draft=${encodeURIComponent(bad)}`);
        await page.getByTestId('create-gone').waitFor();
        await page.waitForLoadState('networkidle');
        await page.close();
      }
      assert.deepEqual(cloudRequests, []);
      await context.close();
    });
  });
}
