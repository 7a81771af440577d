// The content editor's colleagues block against the fake cloud: a link to a known site fills the card
// from that site; an unknown one offers the invitation, whose draft is built; a card filled by hand
// keeps its photo in the colleagues folder and a method from the catalogue.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createClient } from '@supabase/supabase-js';
import { png } from '../png.mjs';
import { chooseFromList, programWindow } from '../setup.mjs';

const FLAG = 'vantor-therapist-site';

/** Waits until the therapist's stored colleagues satisfy `ok`; gives them, or fails with the last seen. */
async function storedColleagues(page, cloud, uid, ok) {
  let seen = [];
  for (let i = 0; i < 100; i += 1) {
    seen = cloud.tables.visible('therapist_site_settings', uid)[0]?.settings?.v?.colleagues ?? [];
    if (ok(seen)) return seen;
    await page.waitForTimeout(100);
  }
  assert.fail(`the stored colleagues never got there: ${JSON.stringify(seen)}`);
}

async function signIn(cloud, email, name, username) {
  const u = cloud.makeUser(email, { full_name: name });
  u.password = 'demo-password';
  cloud.tables.seed('therapist_profiles', u.id, [
    { id: u.id, display_name: name, country_code: 'PT', default_method: 'other', schedule_section_enabled: false, site_section_enabled: true, client_sort_mode: null, username, avatar_path: null, avatar_updated_at: null },
  ]);
  const sb = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
  const { data, error } = await sb.auth.signInWithPassword({ email, password: 'demo-password' });
  if (error) throw new Error(error.message);
  return { uid: u.id, session: data.session };
}

export function register(getSuite) {
  describe('site colleagues', () => {
    after(() => {
      delete getSuite().cloud.seedState.flags[FLAG];
    });

    it('a known site fills the card, an unknown one offers the invitation, a card by hand keeps its photo and method', async () => {
      const suite = getSuite();
      const { cloud } = suite;
      cloud.seedState.flags[FLAG] = true;
      // The colleague with a site of their own, practising ACT.
      const known = await signIn(cloud, 'mira-stone@vantor.test', 'Mira Stone', 'mira_stone');
      const act = cloud.tables.table('methodologies').find((m) => m.slug === 'act');
      assert.ok(act, 'the fake catalogue lists act');
      cloud.tables.seed('user_methodologies', known.uid, [{ user_id: known.uid, methodology_id: act.id }]);
      const me = await signIn(cloud, 'colleague-cards@vantor.test', 'Ola Berg', null);
      cloud.tables.seed('user_methodologies', me.uid, [{ user_id: me.uid, methodology_id: act.id }]);

      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      try {
        const page = await programWindow(context, suite.site.url, '/?settings=1&section=site', { label: 'main', session: me.session });
        await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
        // The profile card names the therapist's method as the picker does, not by its slug.
        assert.equal(await page.getByTestId('site-profile-card').locator('.vt-site-block-desc').textContent(), 'ACT');
        await page.getByTestId('site-add-block').click();
        await page.getByTestId('site-pick-colleagues').click();
        await page.getByTestId('site-add-colleague').click();

        const first = page.getByTestId('site-colleague').nth(0);
        await first.getByTestId('site-colleague-link').fill('https://www.vantor.app/@Mira_Stone/');
        await page.locator('[data-testid="site-colleague"][data-lookup="found"]').waitFor();
        const found = first.getByTestId('site-colleague-found');
        await found.getByText('Mira Stone').waitFor();
        await found.getByText('Name, photo and approaches come from their site and stay up to date').waitFor();
        // A card filled from a site is not edited by hand.
        assert.equal(await first.getByTestId('site-colleague-name').count(), 0);
        const linked = await storedColleagues(page, cloud, me.uid, (list) => list[0]?.name === 'Mira Stone');
        assert.equal(linked[0].username, 'mira_stone');
        assert.deepEqual(linked[0].methods, ['act']);

        await page.getByTestId('site-add-colleague').click();
        const second = page.getByTestId('site-colleague').nth(1);
        await second.getByTestId('site-colleague-link').fill('vantor.app/nobody_here');
        await second.getByTestId('site-colleague-missing').getByText('There is no such site on Vantor. Fill in the card yourself.').waitFor();
        await second.getByTestId('site-colleague-invite').click();
        assert.equal(await second.getByTestId('site-invite-link').inputValue(), 'vantor.app/nobody_here');
        await second.getByTestId('site-invite-build').click();
        const ready = second.getByTestId('site-invite-ready');
        await ready.getByText('The draft is ready').waitFor();
        assert.match((await ready.getByRole('link', { name: 'Open the draft' }).getAttribute('href')) ?? '', /\/i\/[\w-]{20,}$/);
        assert.match(await ready.getByTestId('site-invite-message').inputValue(), /^Hi, Olga!/);

        // The same card filled in by hand: name, photo and one method from the catalogue.
        await second.getByTestId('site-colleague-name').fill('Nadia Roos');
        await second.getByTestId('site-colleague-photo-input').setInputFiles([{ name: 'nadia.png', mimeType: 'image/png', buffer: png(120, 120) }]);
        await second.getByTestId('site-colleague-photo').locator(`img[src^="${cloud.url}"]`).waitFor();
        await chooseFromList(second.getByTestId('site-colleague-add-method'), 'cbt');
        await second.getByTestId('site-colleague-method').first().waitFor();
        const byHand = await storedColleagues(page, cloud, me.uid, (list) => list[1]?.name === 'Nadia Roos' && list[1]?.photo !== '' && list[1]?.methods?.length === 1);
        assert.match(byHand[1].photo, new RegExp(`^${me.uid}/c/[0-9a-f-]{36}\\.png$`));
        assert.deepEqual(byHand[1].methods, ['cbt']);
        assert.equal(byHand[1].username, 'nobody_here');
        assert.ok(cloud.storage.get(`therapist-site-photos/${byHand[1].photo}`), 'the photo is stored');
      } finally {
        await context.close();
      }
    });
  });
}
