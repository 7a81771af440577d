// The reviews block's screenshot editor in the website editor against the fake cloud: a chosen
// screenshot opens in the editor, a dragged rectangle is pixelated, Rotate turns it, and Done
// stores a JPEG of the turned image that the autosave puts into the site document. The stored
// screenshot opens again from its review; Done stores the edit in its place and the old file goes.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession } from '../setup.mjs';

const FLAG = 'vantor-therapist-site';
const BUCKET = 'therapist-site-photos';

/** Width and height from a JPEG's start-of-frame segment; null when the bytes are not a JPEG. */
function jpegSize(bytes) {
  const b = Buffer.from(bytes);
  if (b[0] !== 0xff || b[1] !== 0xd8) return null;
  for (let i = 2; i + 9 < b.length; ) {
    if (b[i] !== 0xff) return null;
    const marker = b[i + 1];
    const length = b.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xc3) return { height: b.readUInt16BE(i + 5), width: b.readUInt16BE(i + 7) };
    i += 2 + length;
  }
  return null;
}

export function register(getSuite) {
  describe('site review screenshot', () => {
    it('pixelates, rotates and stores the edited screenshot as a JPEG in the review, and edits it again', async () => {
      const suite = getSuite();
      suite.cloud.seedState.flags[FLAG] = true;
      const data = await seedSession(suite.cloud);
      const uid = data.session.user.id;
      const profile = suite.cloud.tables.visible('therapist_profiles', uid)[0];
      const wasOn = profile.site_section_enabled;
      profile.site_section_enabled = true;
      const rows = suite.cloud.tables.table('therapist_site_settings');
      const before = rows.find((r) => r.__owner === uid);
      const kept = before ? JSON.parse(JSON.stringify(before.settings)) : null;
      if (before) before.settings = { ...kept, added: [...new Set([...(kept?.added ?? []), 'reviews'])] };
      else suite.cloud.tables.seed('therapist_site_settings', uid, [{ therapist_id: uid, settings: { added: ['reviews'] } }]);
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      const page = await programWindow(context, suite.site.url, '/?settings=1&section=site', { label: 'main', session: data.session });
      try {
        await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
        // A 300 x 200 screenshot drawn by the page itself: red on the left half, blue on the right.
        const png = await page.evaluate(() => {
          const c = document.createElement('canvas');
          c.width = 300;
          c.height = 200;
          const g = c.getContext('2d');
          g.fillStyle = '#ff0000';
          g.fillRect(0, 0, 150, 200);
          g.fillStyle = '#0000ff';
          g.fillRect(150, 0, 150, 200);
          return c.toDataURL('image/png').split(',')[1];
        });
        await page.getByTestId('site-block-reviews').getByRole('button', { name: /Reviews/ }).first().click();
        await page.getByTestId('site-screenshot-input').setInputFiles({ name: 'chat.png', mimeType: 'image/png', buffer: Buffer.from(png, 'base64') });
        const editor = page.getByTestId('site-shot-editor');
        await editor.getByText('Edit screenshot').waitFor();
        const stage = editor.getByTestId('site-shot-canvas');
        await page.locator('[data-testid="site-shot-canvas"][data-width="300"][data-height="200"]').waitFor();
        const undo = editor.getByTestId('site-shot-undo');
        assert.equal(await undo.isDisabled(), true);
        // Drag across the colour border: blocks of 10 px counted from x = 125, so the one from 145 to
        // 154 mixes red and blue.
        const box = await stage.boundingBox();
        const sx = box.width / 300;
        await page.mouse.move(box.x + 125 * sx, box.y + 40 * sx);
        await page.mouse.down();
        await page.mouse.move(box.x + 180 * sx, box.y + 100 * sx, { steps: 4 });
        await page.mouse.up();
        await page.waitForFunction(() => !document.querySelector('[data-testid="site-shot-undo"]')?.disabled);
        const mixed = await page.evaluate(() => {
          const canvas = document.querySelector('[data-testid="site-shot-canvas"] canvas');
          return Array.from(canvas.getContext('2d').getImageData(150, 60, 1, 1).data);
        });
        assert.ok(mixed[0] > 40 && mixed[2] > 40, `a pixelated block mixes both colours, got ${mixed}`);
        await editor.getByTestId('site-shot-rotate').click();
        await page.locator('[data-testid="site-shot-canvas"][data-width="200"][data-height="300"]').waitFor();
        await editor.getByTestId('site-shot-done').click();
        await editor.waitFor({ state: 'detached' });
        await page.locator('[data-testid="site-review"][data-kind="image"]').waitFor();

        // The autosave stores the review pointing at the uploaded JPEG of the turned image.
        let image = '';
        for (let i = 0; i < 50 && !image; i += 1) {
          await page.waitForTimeout(200);
          const reviews = suite.cloud.tables.visible('therapist_site_settings', uid)[0]?.settings?.v?.reviews ?? [];
          image = reviews.find((r) => r.kind === 'image')?.image ?? '';
        }
        assert.ok(image.startsWith(`${uid}/`), `stored image path ${image}`);
        const stored = suite.cloud.storage.get(`${BUCKET}/${image}`);
        assert.ok(stored, 'the screenshot was uploaded');
        assert.deepEqual(jpegSize(stored.bytes), { width: 200, height: 300 });

        // Opened again from its review, the editor shows the stored image; turned back and saved,
        // the review points at the new file and the replaced one is removed after the save.
        const review = page.locator('[data-testid="site-review"][data-kind="image"]');
        await review.getByTestId('site-review-shot').waitFor();
        await review.getByTestId('site-review-edit-shot').click();
        await page.locator('[data-testid="site-shot-canvas"][data-width="200"][data-height="300"]').waitFor();
        for (let i = 0; i < 3; i += 1) await editor.getByTestId('site-shot-rotate').click();
        await page.locator('[data-testid="site-shot-canvas"][data-width="300"][data-height="200"]').waitFor();
        await editor.getByTestId('site-shot-done').click();
        await editor.waitFor({ state: 'detached' });
        let again = image;
        for (let i = 0; i < 50 && (again === image || suite.cloud.storage.get(`${BUCKET}/${image}`)); i += 1) {
          await page.waitForTimeout(200);
          const reviews = suite.cloud.tables.visible('therapist_site_settings', uid)[0]?.settings?.v?.reviews ?? [];
          assert.equal(reviews.filter((r) => r.kind === 'image').length, 1, 'the edit replaces the image, it adds no review');
          again = reviews.find((r) => r.kind === 'image')?.image ?? '';
        }
        assert.notEqual(again, image, 'the review points at the new file');
        assert.deepEqual(jpegSize(suite.cloud.storage.get(`${BUCKET}/${again}`).bytes), { width: 300, height: 200 });
        assert.equal(suite.cloud.storage.get(`${BUCKET}/${image}`), undefined, 'the replaced file is removed');
      } finally {
        delete suite.cloud.seedState.flags[FLAG];
        profile.site_section_enabled = wasOn;
        const row = rows.find((r) => r.__owner === uid);
        if (kept && row) row.settings = kept;
        else if (row) rows.splice(rows.indexOf(row), 1);
        await context.close();
      }
    });
  });
}
