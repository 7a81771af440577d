// The website editor's Statistics and Reviews tabs against the fake cloud: the seeded report shows,
// and a seeded anonymous review whose text holds markup is shown as text and published into the
// stored site document.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession } from '../setup.mjs';

const FLAGS = ['vantor-therapist-site', 'vantor-client-feedback'];

export function register(getSuite) {
  describe('site statistics and reviews', () => {
    after(() => {
      for (const f of FLAGS) delete getSuite().cloud.seedState.flags[f];
    });

    it('shows the statistics, and a review holding markup as text that Publish puts into the site', async () => {
      const suite = getSuite();
      for (const f of FLAGS) suite.cloud.seedState.flags[f] = true;
      const data = await seedSession(suite.cloud);
      const uid = data.session.user.id;
      const profile = suite.cloud.tables.visible('therapist_profiles', uid)[0];
      const wasOn = profile.site_section_enabled;
      profile.site_section_enabled = true;
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      const page = await programWindow(context, suite.site.url, '/?settings=1&section=site', { label: 'main', session: data.session });
      try {
        await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
        await page.getByTestId('site-tab-stats').click();
        await page.locator('[data-testid="site-stats"][data-state="ready"]').waitFor();
        await page.getByTestId('stats-funnel').getByText('From visit to client').waitFor();
        await page.getByTestId('stats-tile-views').click();
        await page.getByTestId('stats-chart').waitFor();

        await page.getByTestId('site-tab-reviews').click();
        const first = page.locator('[data-testid="review-submission"][data-id="sub-3"]');
        await first.waitFor();
        assert.match(await first.textContent(), /<b>Thank you<\/b> <img src=x onerror="alert\(1\)">/);
        assert.equal(await first.locator('img, b').count(), 0);
        await first.getByRole('button', { name: 'Publish', exact: true }).click();
        await page.getByText('Review published').waitFor();
        await first.waitFor({ state: 'detached' });
        // The autosave stores the document with the published review on top.
        let stored = [];
        for (let i = 0; i < 50 && stored[0]?.id !== 'sr-sub-3'; i += 1) {
          await page.waitForTimeout(200);
          stored = suite.cloud.tables.visible('therapist_site_settings', uid)[0]?.settings?.v?.reviews ?? [];
        }
        assert.equal(stored[0]?.id, 'sr-sub-3');
        assert.equal(suite.cloud.tables.visible('site_review_submissions', uid).find((s) => s.id === 'sub-3')?.status, 'published');
      } finally {
        profile.site_section_enabled = wasOn;
        await context.close();
      }
    });
  });
}
