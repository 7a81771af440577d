// The road of a recording across two windows: started in the widget's window, stopped from its pill,
// uploaded by the main window to the fake cloud.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { FAKE_AUDIO, programWindow, seedSession } from './setup.mjs';

export function recordingRoad(getSuite) {
  describe('road of a recording', () => {
    it('starts from the widget\'s start control, shows levels, stops, and the main window uploads the file', async () => {
      const suite = getSuite();
      const base = suite.site.url;
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, base, '/', { label: 'main', session: data.session });
      await main.waitForLoadState('networkidle');
      const widget = await programWindow(context, base, '/widget/', { label: 'widget', session: data.session });
      const live = widget.getByTestId('widget-page');
      await live.getByTestId('widget-pill').waitFor();

      // The main window chose the client for the next recording; the widget starts it.
      const client = { id: 'client-1', label: 'Velna (example)', avatar: '' };
      await main.evaluate((c) => window.__VANTOR_IPC__.invoke('set_recording_client', { client: c }), client);
      await live.getByTestId('widget-client').filter({ hasText: 'Velna (example)' }).waitFor();
      await live.getByTestId('widget-start-recording').click();
      await live.getByTestId('widget-time').waitFor();
      const path = await widget.evaluate(() => JSON.parse(localStorage.getItem('__vantor_fake_recording__')).drafts.at(-1).path);
      assert.match(path, /recording-\d+\.wav$/);
      const started = await widget.evaluate(() => window.__VANTOR_FAKE__.calls.filter((c) => c.cmd === 'start_recording').map((c) => c.args));
      assert.deepEqual(started, [{ mode: 'aec3', client }]);
      await live.getByTestId('widget-client').filter({ hasText: 'Velna (example)' }).waitFor();
      await widget.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-capture-level', 0.42));
      await live.locator('[data-testid="widget-level"][data-level="0.42"]').waitFor();
      await widget.waitForFunction(() => /^\d\d:\d\d$/.test([...document.querySelectorAll('[data-testid="widget-time"]')].at(-1)?.textContent ?? ''));

      await widget.evaluate(() => window.__VANTOR_FAKE__.programEmit('widget-hover', true));
      await live.getByTestId('widget-stop-recording').click();
      // Windows read the fake program's shared storage with a delay; the main window's sweep catches up.
      try {
        await live.locator('[data-testid="widget-pill"][data-phase="saved"]').waitFor({ timeout: 90_000 });
      } catch (e) {
        for (const page of [main, widget]) {
          const calls = await page.evaluate(() => window.__VANTOR_FAKE__.calls.map((c) => `${c.cmd} ${JSON.stringify(c.args).slice(0, 160)}`)).catch(() => []);
          console.error([...page.consoleLines.slice(-40), ...calls.slice(-40)].join('\n'));
        }
        console.error(await main.locator('body').innerText().catch(() => ''));
        throw e;
      }
      assert.match(await live.getByTestId('widget-hint').textContent(), /Recording saved/);
      // The wide hint widens the window; its top-right corner stays where it was.
      await widget.waitForFunction(() => window.__VANTOR_FAKE__.geometry().width === 312);
      assert.deepEqual(await widget.evaluate(() => window.__VANTOR_FAKE__.geometry()), { x: 1220, y: 20, width: 312, height: 80, scale: 1 });

      const sessions = suite.cloud.tables.visible('sessions', data.user.id).filter((s) => s.capture_source === 'recording');
      assert.equal(sessions.length, 1);
      const family = /recording-\d+/.exec(path)[0];
      assert.equal(sessions[0].idempotency_key, family);
      const stored = suite.cloud.storage.get(`audio/${data.user.id}/${sessions[0].id}/audio`);
      assert.ok(stored, 'audio stored');
      const program = await main.evaluate(() => JSON.parse(localStorage.getItem('__vantor_fake_recording__')));
      const finalPath = program.drafts[0].path;
      assert.match(finalPath, new RegExp(`${family}\\.flac$`));
      assert.equal(Buffer.compare(stored.bytes, Buffer.from(program.files[finalPath], 'base64')), 0);
      assert.equal(Buffer.compare(stored.bytes, Buffer.from(FAKE_AUDIO)), 0);
      const drafts = await main.evaluate(() => JSON.parse(localStorage.getItem('__vantor_fake_recording__')).drafts);
      assert.equal(drafts[0].session_id, sessions[0].id);
      assert.ok(drafts[0].uploaded_at_ms > 0, 'draft marked uploaded');
      await context.close();
    });
  });
}
