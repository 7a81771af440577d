// The client page against the fake cloud: the seeded client, files, a recording made a session,
// a test link, and archiving from the page.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession, toastWith } from '../setup.mjs';

/** Opens the seeded client's page the way the app does: in-app navigation from the main window. */
export async function openClient(page, id, query = '') {
  await page.waitForFunction(() => !!window.next?.router);
  await page.evaluate((url) => window.next.router.push(url), `/clients/${id}${query}`);
  await page.locator(`[data-testid="client-page"][data-status="ready"]`).waitFor();
}

const calls = async (cloud) => (await (await fetch(`${cloud.url}/__fake/calls`)).json()).filter((c) => c.kind === 'function');

function wav(seconds = 1) {
  const rate = 16000;
  const data = Buffer.alloc(rate * 2 * seconds);
  for (let i = 0; i < rate * seconds; i += 1) data.writeInt16LE(Math.round(Math.sin(i / 10) * 8000), i * 2);
  const h = Buffer.alloc(44);
  h.write('RIFF', 0);
  h.writeUInt32LE(36 + data.length, 4);
  h.write('WAVEfmt ', 8);
  h.writeUInt32LE(16, 16);
  h.writeUInt16LE(1, 20);
  h.writeUInt16LE(1, 22);
  h.writeUInt32LE(rate, 24);
  h.writeUInt32LE(rate * 2, 28);
  h.writeUInt16LE(2, 32);
  h.writeUInt16LE(16, 34);
  h.write('data', 36);
  h.writeUInt32LE(data.length, 40);
  return Buffer.concat([h, data]);
}

export function register(getSuite) {
  describe('client page', () => {
    const open = async (query = '') => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US', permissions: ['clipboard-read', 'clipboard-write'] });
      const page = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      await openClient(page, 'client-1', query);
      return { suite, context, page };
    };

    it('opens a seeded client with its sessions and portrait', async () => {
      const { context, page } = await open();
      try {
        await page.getByTestId('client-name').filter({ hasText: 'Velna K.' }).waitFor();
        await page.locator('[data-testid="client-session"]').nth(2).waitFor();
        const titles = await page.locator('[data-testid="client-session"] button').allTextContents();
        assert.ok(titles.includes('Sleep and the new job'));
        assert.ok(titles.includes('Worries about the move came up again'));
        await page.getByTestId('client-tab-overview').click();
        await page.locator('[data-testid="portrait-section"][data-block="where-we-are-now"]').waitFor();
        const text = await page.getByTestId('portrait').textContent();
        assert.match(text, /Moving to a new city in spring/);
        // A cognitive-profile point last heard in mid-2025 is folded under "Earlier".
        assert.match(text, /Earlier · 1/);

        // The portrait leaves as the export document through the program's save dialog.
        const target = '/home/tester/Documents/portrait.md';
        await page.evaluate((p) => window.__VANTOR_FAKE__.patchState({ saveAnswer: p }), target);
        await page.getByTestId('portrait-menu').click();
        await page.getByTestId('portrait-export-markdown').click();
        await page.waitForFunction((p) => typeof window.__VANTOR_FAKE__.state().written[p] === 'string', target);
        const state = await page.evaluate(() => window.__VANTOR_FAKE__.state());
        assert.equal(state.saveDialogs.at(-1).defaultPath, 'Velna K. — Client portrait.md');
        assert.deepEqual(state.saveDialogs.at(-1).filters, [{ name: 'Markdown', extensions: ['md'] }]);
        const md = state.written[target];
        assert.match(md, /^# Velna K\.\n\n_Client portrait_\n/);
        assert.match(md, /\n## Where\s+we\s+are\s+now\n\n- Moving to a new city in spring/);
        assert.match(md, /\n---\n\n_Generated\s+in\s+Vantor\s+·\s+[^\n]+_\n$/);
        await toastWith(page, 'File saved').waitFor();
        const pdfTarget = '/home/tester/Documents/portrait.pdf';
        await page.evaluate((p) => window.__VANTOR_FAKE__.patchState({ saveAnswer: p }), pdfTarget);
        await page.getByTestId('portrait-menu').click();
        await page.getByTestId('portrait-export-pdf').click();
        await page.waitForFunction((p) => Array.isArray(window.__VANTOR_FAKE__.state().written[p]), pdfTarget, { timeout: 120_000 });
        const bytes = await page.evaluate((p) => window.__VANTOR_FAKE__.state().written[p], pdfTarget);
        assert.equal(Buffer.from(bytes.slice(0, 5)).toString('latin1'), '%PDF-');
      } finally {
        await context.close();
      }
    });

    it('uploads a small PDF to Files and shows it processed by the fake', async () => {
      const { suite, context, page } = await open('?tab=files');
      try {
        await page.getByTestId('client-files').waitFor();
        const pdf = Buffer.from('%PDF-1.4\n%%EOF\n');
        await page.getByTestId('client-files-input').setInputFiles({ name: 'Session notes.pdf', mimeType: 'application/pdf', buffer: pdf });
        await page.locator('[data-testid="client-file"][data-status="processed"]', { hasText: 'Session notes.pdf' }).waitFor({ timeout: 60_000 });
        // The fake's row went the whole way and its object holds the file's bytes.
        const rows = suite.cloud.tables.table('client_files').filter((f) => f.original_name === 'Session notes.pdf');
        assert.deepEqual(rows.map((f) => [f.client_id, f.status, f.mime_type]), [['client-1', 'processed', 'application/pdf']]);
        const stored = suite.cloud.storage.get(`${rows[0].storage_bucket}/${rows[0].storage_path}`);
        assert.ok(stored && Buffer.from(stored.bytes).equals(pdf));
      } finally {
        await context.close();
      }
    });

    it('turns a dropped WAV into a new session of the client', async () => {
      const { suite, context, page } = await open();
      try {
        const before = (await calls(suite.cloud)).length;
        const bytes = [...wav()];
        await page.evaluate((b) => {
          const dt = new window.DataTransfer();
          dt.items.add(new window.File([new Uint8Array(b)], 'call.wav', { type: 'audio/wav' }));
          const target = document.querySelector('[data-testid="client-page"]');
          target.dispatchEvent(new window.DragEvent('dragenter', { dataTransfer: dt, bubbles: true }));
          target.dispatchEvent(new window.DragEvent('drop', { dataTransfer: dt, bubbles: true }));
        }, bytes);
        await page.locator('[data-testid="client-file-local"][data-status="pending_audio"]').waitFor();
        await page.getByTestId('client-file-create-session').click();
        await page.getByTestId('client-create-session-dialog').waitFor();
        await page.getByTestId('client-create-session-confirm').click();
        await page.locator('[data-testid="client-file-local"]').waitFor({ state: 'detached', timeout: 60_000 });
        const mine = (await calls(suite.cloud)).slice(before);
        const made = mine.filter((c) => c.name === 'create_session' && c.body.source_kind === 'upload_audio');
        assert.equal(made.length, 1);
        assert.equal(made[0].body.client_id, 'client-1');
        assert.equal(made[0].body.capture_source, 'import');
        const finalized = mine.filter((c) => c.name === 'finalize_upload' && c.body.session_id);
        assert.equal(finalized.length, 1);
        const row = suite.cloud.tables.table('sessions').find((s) => s.id === finalized[0].body.session_id);
        assert.equal(row.status, 'ready_for_transcription');
      } finally {
        await context.close();
      }
    });

    it('sends a test link and shows its row waiting', async () => {
      const { suite, context, page } = await open('?tab=tests');
      try {
        await page.getByTestId('client-tests').waitFor();
        await page.getByTestId('client-tests-send').click();
        await page.getByTestId('client-test-pick-gad7').click();
        await page.getByTestId('client-test-link').waitFor();
        assert.equal(await page.getByTestId('client-test-sent').isDisabled(), true);
        await page.getByTestId('client-test-copy').click();
        await page.getByTestId('client-test-sent').click();
        await page.locator('[data-testid="client-test-waiting"]', { hasText: 'GAD-7' }).waitFor();
        // The fake holds the link as sent and not yet answered.
        const links = suite.cloud.tables.table('client_test_links').filter((l) => l.client_id === 'client-1' && l.test_id === 'gad7');
        assert.equal(links.length, 1);
        assert.ok(links[0].sent_at && !links[0].completed_at && !links[0].revoked_at);
      } finally {
        await context.close();
      }
    });

    it('opens a result from its link: a PHQ-9 of 12 after 18 is a notable change', async () => {
      const { context, page } = await open('?tab=tests&result=link-2');
      try {
        const result = page.getByTestId('client-test-result');
        await result.getByTestId('client-test-score').filter({ hasText: '12' }).waitFor();
        assert.equal((await result.getByTestId('client-test-delta').textContent()).replace(/\s/g, ' ').trim(), '\u22126 vs previous');
        await result.getByText('notable change').waitFor();
        await result.getByTestId('client-test-chart').waitFor();
        await result.getByText('Level: moderate').waitFor();
      } finally {
        await context.close();
      }
    });

    it('edits the name and contacts from the header', async () => {
      const { suite, context, page } = await open();
      try {
        await page.getByTestId('client-edit').click();
        const editor = page.getByTestId('client-editor');
        await editor.getByTestId('client-editor-name').fill('Velna Kowalska');
        await editor.getByLabel('WhatsApp').fill('+34 600 111 222');
        await editor.getByTestId('client-editor-save').click();
        await page.getByTestId('client-name').filter({ hasText: 'Velna Kowalska' }).waitFor();
        await page.locator('[data-contact="whatsapp"]').waitFor();
        const rows = suite.cloud.tables.table('client_contacts').filter((c) => c.client_id === 'client-1');
        assert.deepEqual(rows.map((r) => [r.contact_type, r.sort_order, r.is_primary]).sort(), [['phone', 10, true], ['telegram', 30, false], ['whatsapp', 20, false]]);
        const c = suite.cloud.tables.table('clients').find((x) => x.id === 'client-1');
        c.display_name = 'Velna K.';
      } finally {
        await context.close();
      }
    });

    it('archives the client from its page and restores it', async () => {
      const { suite, context, page } = await open();
      try {
        await page.getByTestId('client-archive').click();
        await page.waitForFunction(() => window.location.pathname.startsWith('/clients/client-2'));
        const archived = suite.cloud.tables.table('clients').find((c) => c.id === 'client-1');
        assert.ok(archived.archived_at);
        await openClient(page, 'client-1');
        await page.getByTestId('client-restore').click();
        await page.getByTestId('client-archive').waitFor();
        assert.equal(suite.cloud.tables.table('clients').find((c) => c.id === 'client-1').archived_at, null);
      } finally {
        await context.close();
      }
    });
  });
}
