// The assistant's wait tour in the main window against the fake cloud: a recording being processed
// brings the introduction of the client recap, and the ready note brings the recap card itself.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createClient } from '@supabase/supabase-js';
import { programWindow } from '../setup.mjs';

const FLAG = 'vantor-vaxo-asks';
/** The text with any space between its words: the dictionaries bind short words with no-break spaces. */
const words = (text) => new RegExp(text.split(' ').map((w) => w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('\\s'));

export function register(getSuite) {
  describe('wait tour', () => {
    after(() => {
      delete getSuite().cloud.seedState.flags[FLAG];
    });

    it('introduces the recap while the first session is processed, and shows the recap once its note is ready', async () => {
      const suite = getSuite();
      suite.cloud.seedState.flags[FLAG] = true;
      const email = 'wait-tour@vantor.test';
      const u = suite.cloud.makeUser(email, { full_name: 'Mira Holt' });
      u.password = 'demo-password';
      const now = new Date().toISOString();
      suite.cloud.tables.seed('therapist_profiles', u.id, [{ id: u.id, display_name: 'Mira Holt', schedule_section_enabled: false, site_section_enabled: false, created_at: now }]);
      suite.cloud.tables.seed('clients', u.id, [{ id: 'wait-client', therapist_id: u.id, display_name: 'Lena Park', archived_at: null, is_demo: false, client_order_position: 1024, created_at: now }]);
      suite.cloud.tables.seed('sessions', u.id, [
        { id: 'wait-session', therapist_id: u.id, client_id: 'wait-client', status: 'transcribing', note_status: null, is_demo: false, source_kind: 'recording', session_date: now.slice(0, 10), created_at: now, updated_at: now },
      ]);
      const sb = createClient(suite.cloud.url, suite.cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
      const { data, error } = await sb.auth.signInWithPassword({ email, password: 'demo-password' });
      if (error) throw new Error(error.message);
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1200, height: 900 } });
      let main = null;
      try {
        main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
        const strip = main.locator('.vx-strip');
        await strip.getByText(words('While I prepare the analysis, let me tell you about one thing')).waitFor();
        const texts = async (l) => (await l.allTextContents()).map((t) => t.replaceAll('\u00a0', ' '));
        const card = strip.getByTestId('strip-card');
        assert.deepEqual(await texts(card.locator('strong')), ['Recap for the client']);
        assert.deepEqual(await texts(card.locator('li')), ['Key points', 'Agreed', 'To lean on']);
        assert.equal(await main.evaluate((id) => localStorage.getItem(`vantor:vaxo-wait-tour:${id}`), u.id), '["recap"]');
        await strip.getByRole('button', { name: 'Got it' }).click();

        // The note is written; the program tells the window that sessions changed.
        const row = suite.cloud.tables.visible('sessions', u.id).find((r) => r.id === 'wait-session');
        Object.assign(row, { status: 'ready', note_status: 'ready', updated_at: new Date().toISOString() });
        await main.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-sessions-changed', { clientId: 'wait-client', sessionId: 'wait-session' }));
        // The note-ready notice of the same note shares the strip; it is dismissed when it comes first.
        const recapLine = strip.getByText(words('Session recap for Lena Park:'));
        await strip.getByText(words('Session recap for Lena Park:')).or(strip.getByText(words('Summary is ready'))).waitFor();
        if (!(await recapLine.isVisible())) {
          await strip.getByRole('button', { name: 'Dismiss' }).click();
          await recapLine.waitFor();
        }
        assert.deepEqual(await texts(strip.locator('strong').first()), ['The analysis is ready']);
        assert.deepEqual(await texts(strip.getByTestId('strip-card').locator('li')), [
          'What we talked about: How the new job affects your sleep and the worries that come at night.',
          'Until next time: Keep the morning runs.',
        ]);
        for (const name of ['Copy the recap', 'Open the editor', 'Not now']) await strip.getByRole('button', { name }).waitFor();
      } catch (e) {
        // What the page said, for the report.
        const dock = main ? await main.locator('.vx-dock').count() : -1;
        throw new Error(`${e.message}\ndock: ${dock}\n${(main?.consoleLines ?? []).slice(-40).join('\n')}`);
      } finally {
        await context.close();
      }
    });
  });
}
