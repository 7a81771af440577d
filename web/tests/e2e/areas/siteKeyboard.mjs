// The content editor by keyboard alone: each step presses a key on one control and names the control
// that must hold focus afterwards. Moving, removing and swapping controls used to drop focus to the
// page body, where the next Tab starts again from the top of the window.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createClient } from '@supabase/supabase-js';
import { png } from '../png.mjs';
import { chooseFromList, programWindow } from '../setup.mjs';

const FLAG = 'vantor-therapist-site';

/** What has focus, told by its test id, label and place (the photo's path or the card). */
const focused = (page) =>
  page.evaluate(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return 'the page body';
    const where = el.closest('[data-path]')?.getAttribute('data-path') ?? '';
    return `${el.getAttribute('data-testid') ?? el.tagName.toLowerCase()} "${el.getAttribute('aria-label') ?? el.textContent?.trim() ?? ''}" ${where}`.trim();
  });

/** Waits until `target` holds focus; fails naming what holds it instead. */
async function expectFocus(page, target, step) {
  const handle = await target.elementHandle({ timeout: 10_000 });
  for (let i = 0; i < 100; i += 1) {
    if (await handle.evaluate((el) => el === document.activeElement)) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`${step}: focus is on ${await focused(page)}`);
}

export function register(getSuite) {
  describe('site editor by keyboard', () => {
    after(() => {
      delete getSuite().cloud.seedState.flags[FLAG];
    });

    it('focus stays on a working control after moving and removing photos, chips, services and screenshot steps', async () => {
      const suite = getSuite();
      const { cloud } = suite;
      cloud.seedState.flags[FLAG] = true;
      const email = 'site-keyboard@vantor.test';
      const u = cloud.makeUser(email, { full_name: 'Ola Berg' });
      u.password = 'demo-password';
      cloud.tables.seed('therapist_profiles', u.id, [
        { id: u.id, display_name: 'Ola Berg', country_code: 'PT', default_method: 'other', schedule_section_enabled: false, site_section_enabled: true, client_sort_mode: null, username: null, avatar_path: null, avatar_updated_at: null },
      ]);
      const sb = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
      const { data, error } = await sb.auth.signInWithPassword({ email, password: 'demo-password' });
      if (error) throw new Error(error.message);
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      try {
        const page = await programWindow(context, suite.site.url, '/?settings=1&section=site', { label: 'main', session: data.session });
        await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
        const addBlock = async (block) => {
          await page.getByTestId('site-add-block').click();
          await page.getByTestId(`site-pick-${block}`).click();
        };
        /** Each step: the control pressed, the key, what must hold focus after it. */
        const run = async (steps) => {
          for (const step of steps) {
            await step.on.focus();
            await page.keyboard.press(step.key);
            await expectFocus(page, step.then, step.name);
          }
        };

        await addBlock('office');
        const office = page.getByTestId('site-office-photos');
        await page.getByTestId('site-office-photos-input').setInputFiles([1, 2, 3].map((i) => ({ name: `p${i}.png`, mimeType: 'image/png', buffer: png(100, 100, i) })));
        await office.getByTestId('site-photo').nth(2).waitFor();
        const [a, b, c] = await office.getByTestId('site-photo').evaluateAll((els) => els.map((e) => e.getAttribute('data-path')));
        const photo = (path) => office.locator(`[data-path="${path}"]`);

        await run([
          { name: 'the second photo moved to the front keeps focus on its other move button', on: photo(b).getByRole('button', { name: 'Move left' }), key: 'Enter', then: photo(b).getByRole('button', { name: 'Move right' }) },
          { name: 'the middle photo removed hands focus to the photo in its place', on: photo(a).getByRole('button', { name: 'Remove' }), key: 'Space', then: photo(c).getByRole('button', { name: 'Remove' }) },
          { name: 'the last photo removed hands focus to the one before it', on: photo(c).getByRole('button', { name: 'Remove' }), key: 'Enter', then: photo(b).getByRole('button', { name: 'Remove' }) },
          { name: 'the only photo removed hands focus to Add', on: photo(b).getByRole('button', { name: 'Remove' }), key: 'Enter', then: page.getByTestId('site-office-photos-add') },
        ]);

        await addBlock('colleagues');
        await page.getByTestId('site-add-colleague').click();
        const card = page.getByTestId('site-colleague').last();
        await chooseFromList(card.getByTestId('site-colleague-add-method'), 'cbt');
        await chooseFromList(card.getByTestId('site-colleague-add-method'), 'act');
        await card.getByTestId('site-colleague-method').nth(1).waitFor();
        const chips = card.getByTestId('site-colleague-method');

        await run([
          { name: 'a removed approach hands focus to the next chip', on: chips.nth(0).getByRole('button'), key: 'Enter', then: chips.nth(0).getByRole('button') },
          { name: 'the last approach removed hands focus to the picker', on: chips.nth(0).getByRole('button'), key: 'Enter', then: card.getByTestId('site-colleague-add-method') },
          { name: 'Add a service moves focus into the service', on: card.getByTestId('site-colleague-add-service'), key: 'Enter', then: card.getByTestId('site-colleague-service').locator('input, textarea, select, button').first() },
          { name: 'Remove service hands focus back to Add a service', on: card.getByTestId('site-colleague-remove-service'), key: 'Enter', then: card.getByTestId('site-colleague-add-service') },
        ]);

        // Keys on the closed approach picker add nothing: the list opens first and Enter chooses.
        const picker = card.getByTestId('site-colleague-add-method');
        await picker.focus();
        for (const key of ['ArrowRight', 'ArrowLeft', 'c', 'a']) await page.keyboard.press(key);
        await page.keyboard.press('ArrowDown');
        await page.getByRole('listbox').waitFor();
        await page.keyboard.press('Enter');
        await chips.first().waitFor();
        assert.equal(await chips.count(), 1, 'one approach, the one chosen in the list');
        await expectFocus(page, picker, 'the picker keeps focus after a choice');

        // An unknown colleague's link offers the invitation; opening it moves focus to its first link.
        await card.getByTestId('site-colleague-link').fill('vantor.app/nobody_by_keyboard');
        await card.getByTestId('site-colleague-invite').focus();
        await page.keyboard.press('Enter');
        await expectFocus(page, card.getByTestId('site-invite-link'), 'the invitation takes focus from its button');

        // Whole colleague cards removed: focus goes to the card in the removed one's place, then to Add.
        await page.getByTestId('site-add-colleague').click();
        const cards = page.getByTestId('site-colleague');
        await cards.nth(1).waitFor();
        const removeCard = (i) => cards.nth(i).locator('[data-item-remove]');
        await run([
          { name: 'a removed card hands focus to the card in its place', on: removeCard(0), key: 'Enter', then: removeCard(0) },
          { name: 'the only card removed hands focus to Add a colleague', on: removeCard(0), key: 'Enter', then: page.getByTestId('site-add-colleague') },
        ]);

        // The screenshot editor, opened from its button by keyboard: Undo of the only step keeps
        // focus inside, and Escape closes it back to the button that opened it.
        await addBlock('reviews');
        const opener = page.getByTestId('site-add-review-image');
        await opener.focus();
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Enter')]);
        await chooser.setFiles({ name: 'chat.png', mimeType: 'image/png', buffer: png(300, 200, 3) });
        const editor = page.getByTestId('site-shot-editor');
        await editor.getByTestId('site-shot-canvas').waitFor();
        await editor.getByTestId('site-shot-rotate').focus();
        await page.keyboard.press('Enter');
        await editor.getByTestId('site-shot-undo').focus();
        await page.keyboard.press('Enter');
        await expectFocus(page, editor.getByTestId('site-shot-rotate'), 'undoing the only step keeps focus in the editor');
        await page.keyboard.press('Escape');
        await editor.waitFor({ state: 'detached' });
        await expectFocus(page, opener, 'Escape closes the editor back to its button');
      } finally {
        await context.close();
      }
    });
  });
}
