// The main window announces the therapist's website once: a day-old account with a username and
// the site switched on sees the dialog with its address, and "Complete your site" opens the editor.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createClient } from '@supabase/supabase-js';
import { programWindow } from '../setup.mjs';

const FLAG = 'vantor-therapist-site';

export function register(getSuite) {
  describe('site announcement', () => {
    after(() => {
      delete getSuite().cloud.seedState.flags[FLAG];
    });

    it('shows a day-old account its site once and leads to the site settings', async () => {
      const suite = getSuite();
      suite.cloud.seedState.flags[FLAG] = true;
      const email = 'announce@vantor.test';
      const u = suite.cloud.makeUser(email, { full_name: 'Ada Lake' });
      u.password = 'demo-password';
      const twoDaysAgo = new Date(Date.now() - 2 * 86_400_000).toISOString();
      suite.cloud.tables.seed('therapist_profiles', u.id, [
        { id: u.id, display_name: 'Ada Lake', country_code: 'PT', default_method: 'other', schedule_section_enabled: false, site_section_enabled: true, client_sort_mode: null, username: 'ada_lake', avatar_path: null, avatar_updated_at: null, created_at: twoDaysAgo, site_announce_seen_at: null },
      ]);
      const sb = createClient(suite.cloud.url, suite.cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
      const { data, error } = await sb.auth.signInWithPassword({ email, password: 'demo-password' });
      if (error) throw new Error(error.message);
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1200, height: 900 } });
      // The still preview loads the public page; the test only needs something there.
      await context.route(/^https:\/\/vantor\.app\/ada_lake$/, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<h1>Ada Lake</h1>' }));
      try {
        const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
        const dialog = main.getByTestId('site-announce');
        await dialog.waitFor();
        assert.equal(await dialog.getByTestId('site-announce-address').textContent(), 'vantor.app/ada_lake');
        await dialog.getByRole('heading', { name: /We made you a\s+personal website/ }).waitFor();
        // The framed page is laid out 1,280 px wide and scaled down into the dialog, not cut off.
        const frame = dialog.getByTestId('site-announce-frame');
        await main.waitForFunction(() => document.querySelector('[data-testid="site-announce-frame"]')?.style.opacity === '1');
        const [frameBox, dialogBox] = [await frame.boundingBox(), await dialog.boundingBox()];
        assert.ok(frameBox.width <= dialogBox.width && frameBox.x >= dialogBox.x, `the preview ${JSON.stringify(frameBox)} lies within the dialog ${JSON.stringify(dialogBox)}`);
        assert.ok(await dialog.getByTestId('site-announce-copy').isVisible(), 'the copy button shows');
        // Marked seen as it shows, so no later page load shows it again.
        const profile = () => suite.cloud.tables.visible('therapist_profiles', u.id)[0];
        for (let i = 0; i < 50 && !profile().site_announce_seen_at; i += 1) await main.waitForTimeout(100);
        assert.ok(profile().site_announce_seen_at, 'the announcement is marked seen');
        await dialog.getByRole('button', { name: 'Complete your site' }).click();
        await dialog.waitFor({ state: 'detached' });
        await main.locator('[data-testid="site-editor"]').waitFor();
      } finally {
        await context.close();
      }
    });

    it('the developer preview shows the gift for a named username at once, without the service', async () => {
      const suite = getSuite();
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1200, height: 900 } });
      let served = 0;
      await context.route(/^https:\/\/vantor\.app\//, (route) => {
        served += 1;
        return route.fulfill({ status: 200, contentType: 'text/html', body: '<h1>Preview site</h1>' });
      });
      try {
        const main = await programWindow(context, suite.site.url, '/', { label: 'main' });
        await main.waitForFunction(() => window.__VANTOR_FAKE__.listenerCount('vantor-dev-preview') > 0);
        await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-dev-preview', { screen: 'site_gift', username: 'nina_ray' }));
        const dialog = main.getByTestId('site-announce');
        await dialog.waitFor();
        assert.equal(await dialog.getAttribute('data-source'), 'gift');
        assert.equal(await dialog.getByTestId('site-announce-address').textContent(), 'vantor.app/nina_ray');
        await main.frameLocator('[data-testid="site-announce-frame"]').getByText('Preview site').waitFor();
        assert.ok(served >= 1);
        assert.match(await dialog.getByTestId('site-announce-primary').textContent(), /^Add\sphoto$/);
        // Ending the preview takes the dialog away.
        await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-dev-preview', { reset: true }));
        await dialog.waitFor({ state: 'detached' });
      } finally {
        await context.close();
      }
    });
  });
}
