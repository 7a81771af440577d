// The insights view against the fake cloud: a seeded account's statistics show in every block, and
// a hidden example stays hidden after a reload.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession } from '../setup.mjs';

const DAY = 86_400_000;
const keyOf = (ms) => new Date(ms).toISOString().slice(0, 10);

/** Fourteen labelled sessions over the last two weeks, two clients, the same figures in each. */
function seedInsights(tables, uid) {
  for (const t of ['session_insights', 'insights_example_marks']) tables.table(t).splice(0);
  tables.seed('clients', uid, [
    { id: 'ins-c1', therapist_id: uid, display_name: 'Mira Sol', archived_at: null, is_demo: false },
    { id: 'ins-c2', therapist_id: uid, display_name: 'Oskar Lind', archived_at: null, is_demo: false },
  ]);
  const sessions = [];
  const stats = [];
  for (let i = 0; i < 14; i += 1) {
    const date = keyOf(Date.now() - i * DAY);
    sessions.push({ id: `ins-s${i}`, therapist_id: uid, client_id: i % 2 ? 'ins-c2' : 'ins-c1', session_date: date, status: 'ready', created_at: `${date}T09:00:00Z` });
    stats.push({
      session_id: `ins-s${i}`,
      status: 'ready',
      skip_reason: null,
      duration_seconds: 2700,
      stats: {
        sh: i % 2 ? 40 : 20,
        dc: { o: 6, c: 2, r: 4, e: 2, a: 1, s: 0, x: 5 },
        dx: { o: [{ time: '10:15', text: `What did you notice then? (${i})` }] },
        mv: [['anxiety', 'feeling'], ['anxiety', 'thought'], ['shame', 'details']],
        mc: [{ theme: 'anxiety', move: 'feeling', time: '14:02', client: 'My chest gets tight.', you: 'Stay with that tightness for a moment.' }],
      },
    });
  }
  tables.seed('sessions', uid, sessions);
  tables.seed('session_insights', uid, stats);
}

export function register(getSuite) {
  describe('insights', () => {
    it('shows the seeded figures in each block, and a hidden example stays hidden after a reload', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const uid = data.user.id;
      const { tables } = suite.cloud;
      seedInsights(tables, uid);
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 900 } });
      const page = await programWindow(context, suite.site.url, '/?nav=insights', { label: 'main', session: data.session });
      try {
        await page.getByTestId('insights-page').waitFor();
        assert.equal(await page.getByTestId('insights-page').getAttribute('data-period'), '1m');
        assert.match(await page.getByTestId('insights-tile-sessions').textContent(), /Sessions14/);
        assert.match(await page.getByTestId('insights-tile-avgMinutes').textContent(), /Duration45\smin/);
        assert.match(await page.getByTestId('insights-tile-clients').textContent(), /Clients2/);
        assert.match(await page.getByTestId('insights-speech').textContent(), /On\saverage\syou\stalk\s30%\sof\sthe\ssession\./);
        // 20 turns a session: open 30 %, admin 25 %, reflections 20 %.
        assert.match(await page.getByTestId('insights-code-o').textContent(), /30%/);
        assert.match(await page.getByTestId('insights-code-x').textContent(), /25%/);
        assert.match(await page.getByTestId('insights-dialogue').textContent(), /Most\soften\syou\sask\sopen\squestions\sand\shandle\sadmin\./);
        assert.equal(await page.getByTestId('insights-transitions').getAttribute('data-state'), 'ready');

        // The tile opens its chart; a transitions cell explains itself and quotes a moment.
        await page.getByTestId('insights-tile-sessions').click();
        await page.getByTestId('insights-tile-chart').waitFor();
        // Fourteen sessions over the weeks the last two weeks touch: at least two bars above zero.
        const heights = await page.getByTestId('insights-tile-chart').locator('rect.vt-ins-bar').evaluateAll((rs) => rs.map((r) => Number(r.getAttribute('height'))));
        assert.ok(heights.filter((h) => h > 0).length >= 2, heights.join(','));
        assert.match(await page.getByTestId('insights-tile-chart').textContent(), /average/);
        await page.getByRole('button', { name: /When\sa\sclient\stalks\sabout\sanxiety,\s50%\sof\sthe\stime\syou\sstay\swith\sthe\sfeeling\./ }).click();
        assert.match(await page.getByTestId('insights-cell').textContent(), /My\schest\sgets\stight\./);

        // Hide the newest open-question example; it is stored and stays hidden after a reload.
        await page.getByTestId('insights-code-o').getByRole('button').first().click();
        const first = page.getByTestId('insights-code-o').getByTestId('insights-example').first();
        assert.match(await first.textContent(), /\(0\)/);
        await first.getByRole('button', { name: 'Hide' }).click();
        await page.getByTestId('insights-example-hidden').waitFor();
        assert.deepEqual(
          tables.visible('insights_example_marks', uid).map((m) => [m.session_id, m.example_key]),
          [['ins-s0', 'dx:o:10:15']],
        );
        await page.reload();
        await page.getByTestId('insights-page').waitFor();
        await page.getByTestId('insights-code-o').getByRole('button').first().click();
        const texts = await page.getByTestId('insights-code-o').getByTestId('insights-example').allTextContents();
        assert.ok(texts.length > 0);
        assert.ok(texts.every((t) => !t.includes('(0)')), texts.join(' | '));
      } finally {
        await context.close();
      }
    });
  });
}
