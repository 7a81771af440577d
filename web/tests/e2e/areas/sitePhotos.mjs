// The content editor's office photos against the fake cloud: two photos chosen at once are prepared,
// stored in the therapist's folder, shown from signed addresses and saved into the site document.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createClient } from '@supabase/supabase-js';
import { png } from '../png.mjs';
import { programWindow } from '../setup.mjs';

const FLAG = 'vantor-therapist-site';

export function register(getSuite) {
  describe('site photo lists', () => {
    after(() => {
      delete getSuite().cloud.seedState.flags[FLAG];
    });

    it('office photos upload in parallel, show signed and are saved in the order chosen', async () => {
      const suite = getSuite();
      suite.cloud.seedState.flags[FLAG] = true;
      const email = 'office-photos@vantor.test';
      const u = suite.cloud.makeUser(email, { full_name: 'Ola Berg' });
      u.password = 'demo-password';
      suite.cloud.tables.seed('therapist_profiles', u.id, [
        { id: u.id, display_name: 'Ola Berg', country_code: 'PT', default_method: 'other', schedule_section_enabled: false, site_section_enabled: true, client_sort_mode: null, username: null, avatar_path: null, avatar_updated_at: null },
      ]);
      const sb = createClient(suite.cloud.url, suite.cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
      const { data, error } = await sb.auth.signInWithPassword({ email, password: 'demo-password' });
      if (error) throw new Error(error.message);
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1200, height: 900 } });
      try {
        const page = await programWindow(context, suite.site.url, '/?settings=1&section=site', { label: 'main', session: data.session });
        await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
        await page.getByTestId('site-add-block').click();
        await page.getByTestId('site-pick-office').click();
        const list = page.getByTestId('site-office-photos');
        await list.waitFor();
        await page.getByTestId('site-office-photos-input').setInputFiles([
          { name: 'desk.png', mimeType: 'image/png', buffer: png(2400, 1200, 1) },
          { name: 'chair.png', mimeType: 'image/png', buffer: png(100, 100, 2) },
        ]);
        await list.getByTestId('site-photo').nth(1).waitFor();
        // Each shows from a signed address of the fake cloud once it arrives.
        for (const i of [0, 1]) {
          await list.getByTestId('site-photo').nth(i).locator(`img[src^="${suite.cloud.url}"]`).waitFor();
        }
        const paths = await list.getByTestId('site-photo').evaluateAll((els) => els.map((e) => e.getAttribute('data-path')));
        assert.equal(paths.length, 2);
        for (const p of paths) assert.match(p, new RegExp(`^${u.id}/[0-9a-f-]{36}\\.(jpg|png)$`));
        // The large photo went up as a JPEG; the one under 64 KiB as it was.
        assert.match(paths[0], /\.jpg$/);
        assert.match(paths[1], /\.png$/);
        let stored = [];
        for (let i = 0; i < 50 && stored.length < 2; i += 1) {
          await page.waitForTimeout(200);
          stored = suite.cloud.tables.visible('therapist_site_settings', u.id)[0]?.settings?.v?.officePhotos ?? [];
        }
        assert.deepEqual(stored, paths);
        // A GIF is refused with the supported types named.
        await page.getByTestId('site-office-photos-input').setInputFiles([{ name: 'a.gif', mimeType: 'image/gif', buffer: Buffer.from('GIF89a') }]);
        await page.getByTestId('site-photo-problem').getByText('Only JPG, PNG and WebP are supported').waitFor();
      } finally {
        await context.close();
      }
    });
  });
}
