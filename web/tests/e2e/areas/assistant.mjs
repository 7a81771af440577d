// The assistant in the main window against the fake cloud: a question asked in the dock streams its
// answer into the dialog, and the answer's citation opens the session at the cited turn.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession } from '../setup.mjs';
import { SEEDED_SESSION_ID } from '../../../fakes/cloud/sessionSeed.mjs';

export function register(getSuite) {
  describe('assistant', () => {
    it('a question from the dock streams its answer, and its citation opens the session at that turn', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      // A narrow window: the dialog floats and starts closed, so the dock alone is on screen.
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1000, height: 760 } });
      try {
        const page = await programWindow(context, suite.site.url, '/sessions/[id]/', { label: 'main', session: data.session });
        await page.waitForFunction(() => !!window.next?.router);
        await page.evaluate((id) => window.next.router.push({ pathname: '/sessions/[id]', query: { id } }), SEEDED_SESSION_ID);
        await page.getByTestId('session-page').waitFor();

        const input = page.getByRole('textbox', { name: 'Question for Vaxo' });
        await input.waitFor();
        // The dictionaries bind short words to the next one with a no-break space.
        assert.equal((await input.getAttribute('placeholder')).replaceAll('\u00a0', ' '), 'Ask about this session or type /');
        assert.equal(await page.locator('.vx-dialog').count(), 0, 'the dialog starts closed in a narrow window');

        // Every state the answer card passes through, from before the question leaves.
        await page.evaluate(() => {
          window.__answerStates = [];
          new window.MutationObserver(() => {
            const card = document.querySelector('.vx-msg-vaxo');
            if (!card) return;
            const state = `${card.getAttribute('aria-busy')}|${card.textContent}`;
            if (window.__answerStates.at(-1) !== state) window.__answerStates.push(state);
          }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
        });
        await input.fill('How does the client sleep?');
        await page.getByRole('button', { name: 'Send' }).click();

        const dialog = page.locator('.vx-dialog');
        await dialog.getByText('The client spoke about sleep').waitFor();
        const cite = dialog.getByRole('button', { name: 'Source 1' });
        await cite.waitFor();
        const states = await page.evaluate(() => window.__answerStates);
        assert.ok(states.some((s) => s.startsWith('true|')), `the answer was shown while it was still coming: ${JSON.stringify(states)}`);
        assert.ok(states.at(-1).startsWith('false|You asked: «How does the client sleep?».'), states.at(-1));
        assert.equal(await input.inputValue(), '', 'the sent question leaves the input');
        assert.equal(await dialog.locator('.vx-msg-user').textContent(), 'How does the client sleep?');

        // The citation opens the session's transcript at the cited turn.
        await cite.click();
        await page.waitForFunction(() => window.location.search.includes('turn=seg-1'));
        assert.match(await page.evaluate(() => window.location.pathname + window.location.search), new RegExp(`^/sessions/${SEEDED_SESSION_ID}/?\\?tab=transcript&turn=seg-1$`));
        await page.locator('[data-turn-id="seg-1"][data-cited]').waitFor();
        assert.equal(await page.getByRole('tab', { name: 'Transcript' }).getAttribute('aria-selected'), 'true');
      } finally {
        await context.close();
      }
    });
  });
}
