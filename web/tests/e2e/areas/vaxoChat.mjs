// The chat window beside the recording widget: it starts as a pill, takes the client's recap from the
// main window once, morphs open, and on collapse goes back to the pill and closes its window once.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession } from '../setup.mjs';

const CLIENT = { id: 'client-2', label: 'Anna K.', avatar: '' };

// Runs before the page's scripts: every phase the morph passes through, in order.
const WATCH_PHASES = `(() => {
  window.__phases = [];
  new MutationObserver(() => {
    const el = document.querySelector('.vaxo-morph');
    const phase = el && el.getAttribute('data-phase');
    if (phase && window.__phases.at(-1) !== phase) window.__phases.push(phase);
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-phase'] });
})();`;

// Runs before the page's scripts: every command card the dialog showed, even after it closed.
const WATCH_CARDS = `(() => {
  window.__cards = [];
  new MutationObserver(() => {
    for (const el of document.querySelectorAll('.vx-card[data-command]')) {
      const id = el.getAttribute('data-command');
      if (!window.__cards.includes(id)) window.__cards.push(id);
    }
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-command'] });
})();`;

export function register(getSuite) {
  describe('assistant chat window', () => {
    it('opens as a pill, gets the recap from the main window once, morphs open and closes once', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 420, height: 640 } });
      try {
        // The main window answers the chat window's recap request; the test counts the requests.
        const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
        await main.waitForFunction(() => window.__VANTOR_FAKE__.listenerCount('vantor-vaxo-chat-recap-request') > 0);
        await main.evaluate((client) => {
          window.__requests = [];
          window.__VANTOR_IPC__.listen('vantor-vaxo-chat-recap-request', (e) => window.__requests.push(e.payload));
          return window.__VANTOR_IPC__.invoke('set_recording_client', { client });
        }, CLIENT);

        const chat = await programWindow(context, suite.site.url, '/vaxo-chat/', { label: 'vaxo-chat', before: WATCH_PHASES });
        const morph = chat.locator('.vaxo-morph');
        await morph.and(chat.locator('[data-phase="open"]')).waitFor();
        const card = chat.locator('.vt-recap-card');
        await card.waitFor();
        assert.deepEqual(await chat.evaluate(() => window.__phases), ['pill', 'open'], 'a pill first, then one morph open');
        assert.deepEqual(await main.evaluate(() => window.__requests), [{ clientId: CLIENT.id }], 'one request, for the recording client');
        assert.match(await card.getAttribute('aria-label'), /\S/);

        // A late second answer for the same client, and one for another client, add nothing.
        await main.evaluate((clientId) => {
          const recap = { sessionId: 'late', sessionDate: '2026-12-01', processingDate: null, demo: false, points: [] };
          window.__VANTOR_IPC__.emit('vantor-vaxo-chat-recap', { clientId, recap });
          window.__VANTOR_IPC__.emit('vantor-vaxo-chat-recap', { clientId: 'client-9', recap });
        }, CLIENT.id);
        await chat.waitForTimeout(400);
        assert.equal(await card.count(), 1, 'the recap is taken once');
        const closes = () => chat.evaluate(() => window.__VANTOR_FAKE__.calls.filter((c) => c.cmd === 'close_vaxo_chat').length);
        assert.equal(await closes(), 0, 'nothing closes the window while it is open');

        // Collapsing: back to the pill, then a single close of the window.
        await chat.getByRole('button', { name: 'Collapse dialog' }).click();
        await chat.waitForFunction(() => window.__VANTOR_FAKE__.calls.some((c) => c.cmd === 'close_vaxo_chat'));
        assert.equal(await morph.getAttribute('data-phase'), 'pill');
        await chat.keyboard.press('Escape');
        await chat.waitForTimeout(600);
        assert.equal(await closes(), 1, 'the window is closed exactly once');
        assert.deepEqual(await chat.evaluate(() => window.__phases), ['pill', 'open', 'pill']);
      } finally {
        await context.close();
      }
    });

    it('a command typed in the chat opens its screen in the main window and closes the chat once', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      suite.cloud.seedState.flags['vantor-ask-commands'] = true;
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 420, height: 640 } });
      try {
        const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
        await main.waitForFunction(() => !!window.next?.router && window.__VANTOR_FAKE__.listenerCount('vantor-menu-action') > 0);
        await main.evaluate((client) => window.__VANTOR_IPC__.invoke('set_recording_client', { client }), CLIENT);

        const chat = await programWindow(context, suite.site.url, '/vaxo-chat/', { label: 'vaxo-chat', before: WATCH_CARDS });
        await chat.locator('.vaxo-morph[data-phase="open"]').waitFor();
        const input = chat.getByRole('textbox', { name: 'Question for Vaxo' });
        await input.fill('open schedule');
        await input.press('Enter');

        await main.waitForFunction(() => new URLSearchParams(window.location.search).get('nav') === 'schedule');
        await chat.waitForFunction(() => window.__VANTOR_FAKE__.calls.some((c) => c.cmd === 'close_vaxo_chat'));
        const calls = (cmd) => chat.evaluate((name) => window.__VANTOR_FAKE__.calls.filter((c) => c.cmd === name).length, cmd);
        assert.equal(await calls('reveal_main_window'), 1, 'the main window comes forward');
        assert.equal(await chat.evaluate(() => window.location.pathname), '/vaxo-chat/', 'the chat window itself stays where it is');
        assert.deepEqual(await chat.evaluate(() => window.__cards), ['nav.schedule'], 'the line ran as a command');
        assert.equal(await chat.locator('.vx-msg-vaxo').count(), 0, 'nothing was asked as a question');
        assert.equal(await chat.locator('.vaxo-morph').getAttribute('data-phase'), 'pill');
        await chat.waitForTimeout(600);
        assert.equal(await calls('close_vaxo_chat'), 1, 'the window is closed exactly once');
      } finally {
        delete suite.cloud.seedState.flags['vantor-ask-commands'];
        await context.close();
      }
    });
  });
}
