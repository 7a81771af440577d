// The session page in the main window against the fake cloud: points, the transcript and player,
// sharing, and the Markdown export through the program's save dialog.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { programWindow, seedSession, toastWith } from '../setup.mjs';
import { SEEDED_SESSION_ID } from '../../../fakes/cloud/sessionSeed.mjs';

// The dictionaries bind short words to the next one with a no-break space ("in\u00a0Vantor" in the footer).
const GOLDEN = readFileSync(new URL('../fixtures/session-export.md', import.meta.url), 'utf8');

/** Waits until the fake cloud's tables show what the page wrote. */
async function until(check, what) {
  for (let i = 0; i < 600; i += 1) {
    if (check()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`the cloud never showed ${what}`);
}

/** The main window navigates to a session the way the app does, inside the page. */
async function openSession(page, query = {}) {
  await page.waitForFunction(() => !!window.next?.router);
  await page.evaluate(([id, q]) => window.next.router.push({ pathname: '/sessions/[id]', query: { id, ...q } }), [SEEDED_SESSION_ID, query]);
  await page.getByTestId('session-page').waitFor();
}

export function register(getSuite) {
  describe('session page', () => {
    it('edits and restores points, seeks from the transcript, shares, and exports the golden Markdown', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      try {
        const page = await programWindow(context, suite.site.url, '/sessions/[id]/', { label: 'main', session: data.session });
        await openSession(page);
        const row = (id) => suite.cloud.tables.table('note_points').find((r) => r.id === id);

        // Edit a point: it is saved as the therapist's own text.
        await page.getByRole('button', { name: 'Edit point: Keep the morning runs.' }).click();
        await page.getByRole('textbox', { name: 'Edit point' }).fill('Keep the morning runs, three times a week.');
        await page.keyboard.press('Enter');
        await page.getByRole('button', { name: 'Edit point: Keep the morning runs, three times a week.' }).waitFor();
        await until(() => row('point-a1-6').text === 'Keep the morning runs, three times a week.', 'the edited point');
        assert.equal(row('point-a1-6').source, 'manual');

        // Delete another and take it back.
        const triggers = page.locator('[data-point-id="point-a1-3"]');
        await triggers.getByRole('button', { name: 'Delete point' }).click();
        await triggers.waitFor({ state: 'detached' });
        await page.getByRole('button', { name: 'Undo' }).click();
        await page.locator('[data-point-id="point-a1-3"]').waitFor();
        await until(() => row('point-a1-3').deleted_at === null, 'the restored point');

        // The transcript: clicking a turn moves the player there.
        await page.getByRole('tab', { name: 'Transcript' }).click();
        await page.getByTestId('transcript-turn').filter({ hasText: 'About a seven' }).click();
        await page.getByTestId('player-time').filter({ hasText: '0:46' }).waitFor();
        await page.locator('[data-testid="transcript-turn"][data-active]').filter({ hasText: 'About a seven' }).waitFor();

        // A share link opens the sharing dialog, and the address loses its parameters.
        await openSession(page, { share: '1' });
        await page.getByTestId('share-editor').waitFor();
        await page.waitForFunction(() => !window.location.search.includes('share'));
        await page.getByRole('button', { name: 'Close sharing' }).click();
        await page.getByTestId('share-dialog').waitFor({ state: 'detached' });

        // Export as Markdown: the program's save dialog answers a path; the file holds the golden text.
        const target = '/home/tester/Documents/Anna K. — Session summary — December 10, 2026.md';
        await page.evaluate((p) => window.__VANTOR_FAKE__.patchState({ saveAnswer: p }), target);
        await page.getByTestId('more-actions').click();
        await page.getByRole('menuitem', { name: 'Export as Markdown' }).click();
        await page.waitForFunction((p) => typeof window.__VANTOR_FAKE__.state().written[p] === 'string', target);
        const state = await page.evaluate(() => window.__VANTOR_FAKE__.state());
        assert.equal(state.saveDialogs.at(-1).defaultPath, 'Anna K. — Session summary — December 10, 2026.md');
        assert.deepEqual(state.saveDialogs.at(-1).filters, [{ name: 'Markdown', extensions: ['md'] }]);
        const today = await page.evaluate(() => new Intl.DateTimeFormat('en-US', { dateStyle: 'long' }).format(new Date()));
        assert.equal(state.written[target], GOLDEN.replace('{today}', today));
        await toastWith(page, 'File saved').waitFor();

        // Export as PDF: drawn in a worker with the Inter faces the site serves.
        const pdfTarget = '/home/tester/Documents/summary.pdf';
        await page.evaluate((p) => window.__VANTOR_FAKE__.patchState({ saveAnswer: p }), pdfTarget);
        await page.getByTestId('more-actions').click();
        await page.getByRole('menuitem', { name: 'Export as PDF' }).click();
        await page.waitForFunction((p) => Array.isArray(window.__VANTOR_FAKE__.state().written[p]), pdfTarget, { timeout: 120_000 });
        const bytes = await page.evaluate((p) => window.__VANTOR_FAKE__.state().written[p], pdfTarget);
        assert.equal(Buffer.from(bytes.slice(0, 5)).toString('latin1'), '%PDF-');
        const pdfFile = path.join(mkdtempSync(path.join(tmpdir(), 'vantor-e2e-pdf-')), 'summary.pdf');
        writeFileSync(pdfFile, Buffer.from(bytes));
        const fonts = execFileSync('pdffonts', [pdfFile], { encoding: 'utf8' });
        for (const face of ['Inter-Regular', 'Inter-SemiBold', 'Inter-Bold']) assert.match(fonts, new RegExp(`${face}\\s.*\\byes\\b`));
        assert.match(execFileSync('pdfinfo', [pdfFile], { encoding: 'utf8' }), /\(A4\)/);
        rmSync(path.dirname(pdfFile), { recursive: true, force: true });
        assert.deepEqual((await page.evaluate(() => window.__VANTOR_FAKE__.state())).saveDialogs.at(-1).filters, [{ name: 'PDF\u00a0document', extensions: ['pdf'] }]);
      } finally {
        await context.close();
      }
    });

    it('drags a block to the top of the summary and keeps that order', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1200, height: 900 } });
      try {
        const page = await programWindow(context, suite.site.url, '/sessions/[id]/', { label: 'main', session: data.session });
        await openSession(page);
        const grid = page.locator('.vt-block-grid');
        const handle = page.getByRole('button', { name: 'Drag to move: Emotions' });
        await page.locator('[data-block-id="emotions"]').hover();
        const from = await handle.boundingBox();
        const top = await grid.boundingBox();
        await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
        await page.mouse.down();
        await page.mouse.move(from.x + 10, from.y - 20, { steps: 4 });
        await page.mouse.move(top.x + top.width / 2, top.y - 6, { steps: 12 });
        await page.locator('.vt-drop-ghost').waitFor();
        await page.mouse.up();
        await page.waitForFunction(() => document.querySelector('[data-block-id]')?.getAttribute('data-block-id') === 'emotions');
        const prefs = () => suite.cloud.tables.visible('user_summary_preferences', data.user.id).filter((r) => r.enabled).sort((a, b) => a.sort_order - b.sort_order);
        await until(() => prefs()[0]?.block_key === 'emotions', 'the new order');
      } finally {
        await context.close();
      }
    });

    it('drags a point within its card on the page only, and Ctrl+K opens the search palette', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1200, height: 900 } });
      try {
        const page = await programWindow(context, suite.site.url, '/sessions/[id]/', { label: 'main', session: data.session });
        await openSession(page);
        const order = () => page.locator('[data-block-id="takeaways"] [data-point-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-point-id')));
        assert.deepEqual(await order(), ['point-a1-6', 'point-a1-7']);
        const writesBefore = suite.cloud.calls.filter((c) => c.kind === 'table' && c.table === 'note_points' && c.method !== 'GET').length;
        const moving = page.locator('[data-point-id="point-a1-7"]');
        await moving.hover();
        const handle = await moving.getByRole('button', { name: /^Drag to move: Try a worry window/ }).boundingBox();
        const target = await page.locator('[data-point-id="point-a1-6"]').boundingBox();
        await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
        await page.mouse.down();
        await page.mouse.move(handle.x + handle.width / 2, handle.y - 6, { steps: 4 });
        await page.mouse.move(handle.x + handle.width / 2, target.y + 2, { steps: 12 });
        await page.mouse.up();
        await page.waitForFunction(() => document.querySelector('[data-block-id="takeaways"] [data-point-id]')?.getAttribute('data-point-id') === 'point-a1-7');
        assert.deepEqual(await order(), ['point-a1-7', 'point-a1-6']);
        // The new order lives on the page: nothing was written.
        assert.equal(suite.cloud.calls.filter((c) => c.kind === 'table' && c.table === 'note_points' && c.method !== 'GET').length, writesBefore);

        await page.keyboard.press('Control+k');
        const palette = page.getByRole('dialog');
        await palette.waitFor();
        await page.keyboard.press('Control+k');
        await palette.waitFor({ state: 'detached' });
      } finally {
        await context.close();
      }
    });

    it('loads the feature flags on main-window pages opened directly, without the home page', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const flag = 'vantor-perf-realtime-session';
      suite.cloud.seedState.flags[flag] = true;
      const session = suite.cloud.tables.table('sessions').find((r) => r.id === SEEDED_SESSION_ID);
      const before = session.note_status;
      suite.cloud.tables.edit('sessions', session, { note_status: 'generating' });
      try {
        for (const route of ['/clients/[id]/', '/sessions/[id]/']) {
          const context = await suite.browser.newContext({ locale: 'en-US' });
          try {
            const asked = [];
            context.on('request', (r) => {
              if (new URL(r.url()).pathname === '/flags') asked.push(JSON.parse(r.postData() ?? '{}'));
            });
            const joined = [];
            context.on('page', (p) =>
              p.on('websocket', (ws) =>
                ws.on('framereceived', (f) => {
                  if (typeof f.payload !== 'string') return;
                  const msg = JSON.parse(f.payload);
                  if (Array.isArray(msg) && String(msg[2]).includes(`session-live:${SEEDED_SESSION_ID}`) && msg[3] === 'system' && msg[4]?.status === 'ok') joined.push(msg);
                }),
              ),
            );
            const page = await programWindow(context, suite.site.url, route, { label: 'main', session: data.session });
            await until(() => asked.length > 0, `a flags request from ${route}`);
            // Asked for the signed-in user, by the hash of its id.
            assert.equal(asked[0].distinct_id, createHash('sha256').update(data.session.user.id).digest('hex'));
            if (route === '/sessions/[id]/') {
              // The flag reaches the page: it follows the note through the realtime channel.
              await openSession(page);
              await page.getByTestId('processing-panel').waitFor();
              await until(() => joined.length > 0, 'the realtime channel joined');
            }
          } finally {
            await context.close();
          }
        }
      } finally {
        suite.cloud.tables.edit('sessions', session, { note_status: before });
        delete suite.cloud.seedState.flags[flag];
      }
    });

    it('shows rows changed in the cloud through the realtime channel while the note is being written', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const flag = 'vantor-perf-realtime-session';
      suite.cloud.seedState.flags[flag] = true;
      const session = suite.cloud.tables.table('sessions').find((r) => r.id === SEEDED_SESSION_ID);
      const point = suite.cloud.tables.table('note_points').find((r) => r.id === 'point-a1-7');
      const before = { note_status: session.note_status, text: point.text };
      suite.cloud.tables.edit('sessions', session, { note_status: 'generating' });
      const context = await suite.browser.newContext({ locale: 'en-US' });
      try {
        // What the page's channel is sent, read off its socket from the window's start.
        const frames = [];
        context.on('page', (p) =>
          p.on('websocket', (ws) =>
            ws.on('framereceived', (f) => {
              if (typeof f.payload !== 'string') return;
              const msg = JSON.parse(f.payload);
              if (Array.isArray(msg) && String(msg[2]).includes(`session-live:${SEEDED_SESSION_ID}`)) frames.push(msg);
            }),
          ),
        );
        // The window starts at home, as the program's main window does.
        const page = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
        await openSession(page);
        await page.getByTestId('processing-panel').waitFor();
        await until(() => frames.some(([, , , event, p]) => event === 'system' && p.extension === 'postgres_changes' && p.status === 'ok'), 'the channel subscribed');

        // The note is written in the cloud: a point changes, then the session's note is ready.
        suite.cloud.tables.edit('note_points', point, { text: 'Try a worry window after dinner.' });
        suite.cloud.tables.edit('sessions', session, { note_status: 'ready' });
        const changes = () => frames.filter(([, , , event]) => event === 'postgres_changes').map(([, , , , p]) => p.data);
        await until(() => changes().some((c) => c.table === 'sessions' && c.record.note_status === 'ready'), 'the session change on the channel');
        assert.ok(changes().some((c) => c.table === 'note_points' && c.record.id === 'point-a1-7'));
        // Rows of the session only: nothing about other sessions reached the page.
        assert.ok(changes().every((c) => (c.table === 'sessions' ? c.record.id : c.record.session_id) === SEEDED_SESSION_ID));

        await page.getByTestId('processing-panel').waitFor({ state: 'detached' });
        await page.getByRole('button', { name: /^Edit point: Try a worry window after dinner\./ }).waitFor();
      } finally {
        await context.close();
        suite.cloud.tables.edit('sessions', session, { note_status: before.note_status });
        suite.cloud.tables.edit('note_points', point, { text: before.text });
        delete suite.cloud.seedState.flags[flag];
      }
    });
  });
}
