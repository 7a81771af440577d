// The assistant in the main window against the fake cloud: a question asked in the dock streams its
// answer into the dialog, and the answer's citation opens the session at the cited turn; while it is
// still coming, the dialog lists the steps read so far.
// A command typed in the dock becomes a card that waits for “Do it” and can be undone; a skill's
// card (a plan point for a client) writes the client's note the same way.
// A supervision line becomes the de-identified case, written from that client's sessions.
// A pinned panel squeezes the page only while the page keeps its full width, and modals open above it.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession } from '../setup.mjs';
import { SEEDED_SESSION_ID } from '../../../fakes/cloud/sessionSeed.mjs';

// The dictionaries bind short words to the next one with a no-break space.
const text = async (locator) => (await locator.textContent()).replaceAll('\u00a0', ' ');

/** Types a line into the home page's dock with the commands and skills on, then runs `then` on the page. */
async function inSkillsDock(suite, line, then) {
  const data = await seedSession(suite.cloud);
  const flags = suite.cloud.seedState.flags;
  Object.assign(flags, { 'vantor-ask-commands': true, 'vantor-vaxo-skills': true });
  const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1000, height: 760 } });
  try {
    const page = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
    await page.getByTestId('home-view').waitFor();
    const input = page.getByRole('textbox', { name: 'Question for Vaxo' });
    await input.fill(line);
    await input.press('Enter');
    await then(page, data.user);
  } finally {
    delete flags['vantor-ask-commands'];
    delete flags['vantor-vaxo-skills'];
    await context.close();
  }
}

/** The seeded session's page in a narrow window (the dialog floats and starts closed); `then` runs on it. */
async function onSeededSession(suite, then) {
  const data = await seedSession(suite.cloud);
  const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1000, height: 760 } });
  try {
    const page = await programWindow(context, suite.site.url, '/sessions/[id]/', { label: 'main', session: data.session });
    await page.waitForFunction(() => !!window.next?.router);
    await page.evaluate((id) => window.next.router.push({ pathname: '/sessions/[id]', query: { id } }), SEEDED_SESSION_ID);
    await page.getByTestId('session-page').waitFor();
    await then(page);
  } finally {
    await context.close();
  }
}

export function register(getSuite) {
  describe('assistant', () => {
    it('the pinned panel squeezes the page only while it keeps its full width, and the palette opens above it', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      // 1200 px: beside the 280 px sidebar a squeeze would leave 532 px, and the panel starts closed
      // there, so it is opened as the user left it; 1600 px leaves 932 px and opens pinned by itself.
      for (const [width, squeezed] of [
        [1200, false],
        [1600, true],
      ]) {
        const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width, height: 800 } });
        try {
          const before = squeezed ? null : `localStorage.setItem('vantor.vaxo.panel', '{"mode":"pinned","open":true}');`;
          const page = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session, before });
          await page.getByTestId('home-view').waitFor();
          await page.locator('.vx-dialog[data-mode="pinned"]').waitFor();
          await page.waitForFunction(() => document.documentElement.hasAttribute('data-vaxo-side'));
          const at = await page.evaluate(() => {
            const box = (sel) => document.querySelector(sel).getBoundingClientRect().toJSON();
            return { content: box('.vt-frame-content'), panel: box('.vx-dialog'), dock: box('.vx-dock'), squeezed: document.documentElement.hasAttribute('data-vaxo-pinned') };
          });
          const where = `${width} px: ${JSON.stringify(at)}`;
          assert.equal(at.squeezed, squeezed, where);
          assert.equal(at.panel.width, 388, where);
          assert.equal(at.panel.right, width, where);
          assert.ok(at.content.width >= 640, `the page keeps its full layout at ${where}`);
          if (squeezed) assert.ok(at.content.right <= at.panel.left + 0.5, `a squeezed page ends where the panel starts at ${where}`);
          else assert.ok(at.content.right > at.panel.left, `the panel covers the page at ${where}`);
          assert.ok(at.dock.left >= at.content.left && at.dock.right <= at.panel.left, `the dock sits between the sidebar and the panel at ${where}`);

          await page.keyboard.press('Control+K');
          await page.getByTestId('command-list').waitFor();
          const top = await page.evaluate(() => {
            const palette = document.querySelector('.vt-cmd-dialog').getBoundingClientRect();
            const panel = document.querySelector('.vx-dialog').getBoundingClientRect();
            const hit = (x, y) => document.elementFromPoint(x, y);
            // The palette's own right end, and the panel's middle, as the pointer would find them.
            const edge = hit(palette.right - 4, palette.top + 40);
            const mid = hit(panel.left + panel.width / 2, panel.top + panel.height / 2);
            return {
              centre: (palette.left + palette.right) / 2,
              overlaps: palette.right > panel.left,
              edgeInPalette: !!edge?.closest('.vt-cmd-dialog'),
              midInPanel: !!mid?.closest('.vx-dialog'),
            };
          });
          assert.ok(Math.abs(top.centre - width / 2) <= 1, `the palette is centred in the window at ${width} px: ${JSON.stringify(top)}`);
          assert.equal(top.overlaps, width === 1200, `the palette reaches over the panel only at 1200 px: ${JSON.stringify(top)}`);
          assert.ok(top.edgeInPalette, `the palette's right end is not drawn over at ${width} px`);
          assert.ok(!top.midInPanel, `the panel lies under the palette's backdrop at ${width} px`);
        } finally {
          await context.close();
        }
      }
    });

    it('with the dock the window itself never scrolls, and the end of the page scrolls clear of the dock', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1200, height: 420 } });
      try {
        const page = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
        await page.getByTestId('home-view').waitFor();
        await page.locator('.vx-dock').waitFor();
        // The seeded sessions make the home view taller than the window once they are listed.
        await page.waitForFunction(() => {
          const content = document.querySelector('.vt-frame-content');
          return content.scrollHeight > content.clientHeight;
        });
        const at = await page.evaluate(() => {
          const content = document.querySelector('.vt-frame-content');
          const column = content.querySelector('.vt-frame-column');
          content.scrollTop = content.scrollHeight;
          const box = column.getBoundingClientRect();
          return {
            windowScroll: document.scrollingElement.scrollHeight - window.innerHeight,
            // The column's own padding may pass under the dock; what it holds may not.
            columnEnd: box.bottom - parseFloat(getComputedStyle(column).paddingBottom),
            dockTop: document.querySelector('.vx-dock').getBoundingClientRect().top,
          };
        });
        const where = JSON.stringify(at);
        assert.ok(at.windowScroll <= 0, `the window scrolls by ${at.windowScroll} px: ${where}`);
        assert.ok(at.columnEnd <= at.dockTop + 0.5, `the end of the page is hidden under the dock: ${where}`);
      } finally {
        await context.close();
      }
    });

    it('a question from the dock streams its answer, and its citation opens the session at that turn', async () => {
      // A narrow window: the dialog floats and starts closed, so the dock alone is on screen.
      await onSeededSession(getSuite(), async (page) => {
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
      });
    });
    it('an answer in progress lists its steps, the last one running, and Stop ends it', async () => {
      const suite = getSuite();
      // The answer sends its steps and then waits, as a service still reading would.
      suite.cloud.hold('ask_session');
      try {
        await onSeededSession(suite, async (page) => {
          const input = page.getByRole('textbox', { name: 'Question for Vaxo' });
          await input.fill('How does the client sleep?');
          await input.press('Enter');

          const dialog = page.locator('.vx-dialog');
          await dialog.locator('.vx-step').nth(1).waitFor();
          const steps = await dialog.locator('.vx-step').evaluateAll((els) => els.map((e) => [e.textContent.replaceAll('\u00a0', ' '), e.hasAttribute('data-running')]));
          assert.deepEqual(steps, [
            ['Broke down the request', false],
            ['Reading the transcript…', true],
          ]);
          assert.equal(await dialog.getByText('Writing the answer…').count(), 0);

          await page.getByRole('button', { name: 'Stop answer' }).click();
          await dialog.getByText('Stopped').waitFor();
          assert.equal(await dialog.locator('.vx-step').count(), 0, 'a stopped answer shows no steps');
        });
      } finally {
        suite.cloud.hold('ask_session', 0);
      }
    });

    it('renames the open session from the dock after “Do it”, and Undo brings the old title back', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      suite.cloud.seedState.flags['vantor-ask-commands'] = true;
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1000, height: 760 } });
      const row = () => suite.cloud.tables.table('sessions').find((r) => r.id === SEEDED_SESSION_ID);
      try {
        const page = await programWindow(context, suite.site.url, '/sessions/[id]/', { label: 'main', session: data.session });
        await page.waitForFunction(() => !!window.next?.router);
        await page.evaluate((id) => window.next.router.push({ pathname: '/sessions/[id]', query: { id } }), SEEDED_SESSION_ID);
        const title = page.getByTestId('session-title');
        await title.getByText('Sleep, the new job and a worry window').waitFor();
        assert.equal(row().title, null, 'the seeded session has no title of its own');

        const input = page.getByRole('textbox', { name: 'Question for Vaxo' });
        await input.fill('rename this session to Worry window');
        await input.press('Enter');
        const card = page.locator('.vx-dialog .vx-card[data-command="rename_session"]');
        await card.waitFor();
        assert.equal(await text(card.locator('.vx-card-title')), 'Rename this session to “Worry window”?');
        // Earlier cases may have left a stored thread on this session; none of its answers is this line's.
        assert.equal(await page.locator('.vx-msg-vaxo', { hasText: 'rename this session' }).count(), 0, 'the command was not asked as a question');
        assert.equal(row().title, null, 'nothing changes before “Do it”');

        // Keyboard: the card's first button takes focus and Enter confirms.
        const doIt = card.getByRole('button').first();
        await doIt.focus();
        await page.keyboard.press('Enter');
        await page.locator('.vx-card[data-command="rename_session"][data-status="done"]').waitFor();
        assert.equal(await text(card.getByRole('status')), 'Done: the session is now “Worry window”');
        await title.getByText('Worry window', { exact: true }).waitFor();
        assert.equal(row().title, 'Worry window');

        await card.getByRole('button', { name: 'Undo' }).click();
        await page.locator('.vx-card[data-command="rename_session"][data-status="undone"]').waitFor();
        await title.getByText('Sleep, the new job and a worry window').waitFor();
        assert.equal(row().title, null, 'the session has no title of its own again');
        assert.equal(await text(card.locator('.vx-card-state')), 'Change undone');
      } finally {
        delete suite.cloud.seedState.flags['vantor-ask-commands'];
        await context.close();
      }
    });
    it('adds a plan point for a client from the dock after “Do it”, into that client’s latest note, and Undo takes it out', async () => {
      const suite = getSuite();
      const points = () => suite.cloud.tables.table('note_points').filter((r) => r.session_id === SEEDED_SESSION_ID && r.text === 'Ask about her sister');
      await inSkillsDock(suite, 'remind me next time to ask Anna about her sister', async (page, user) => {
        const card = page.locator('.vx-dialog .vx-card[data-command="plan_point"]');
        await card.waitFor();
        assert.equal(await text(card.locator('.vx-card-title')), 'Add to the next session plan with “Anna K.”: “Ask about her sister”?');
        assert.equal(points().length, 0, 'nothing is added before “Do it”');

        await card.getByRole('button', { name: 'Do it' }).click();
        await page.locator('.vx-card[data-command="plan_point"][data-status="done"]').waitFor();
        assert.equal(await text(card.getByRole('status')), 'Done: item added to the next session plan with “Anna K.”');
        const [row] = points();
        assert.deepEqual(
          { count: points().length, block: row.block_key, therapist: row.therapist_id, deleted: row.deleted_at ?? null },
          { count: 1, block: 'nextPlan', therapist: user.id, deleted: null },
        );

        await card.getByRole('button', { name: 'Undo' }).click();
        await page.locator('.vx-card[data-command="plan_point"][data-status="undone"]').waitFor();
        assert.ok(points()[0].deleted_at, 'the undone point is deleted');
      });
    });
    it('writes a supervision case for a client from the dock, with its warning, from that client’s sessions', async () => {
      const suite = getSuite();
      const from = suite.cloud.calls.length;
      await inSkillsDock(suite, 'prepare a case for supervision about Anna', async (page, user) => {
        const answer = page.locator('.vx-dialog .vx-msg-vaxo[aria-busy="false"]');
        await answer.waitFor();
        assert.match(await text(answer), /^Case for supervision/);
        assert.equal(await text(answer.locator('.vx-answer-note')), 'Names, places and dates are replaced. Check the text before you share it.');
        const calls = suite.cloud.calls.slice(from).filter((c) => c.kind === 'function' && c.name === 'vaxo_supervision');
        assert.deepEqual(
          calls.map((c) => ({ client: c.body.client_id, request: c.body.request, user: c.userId })),
          [{ client: 'client-2', request: 'prepare a case for supervision about Anna', user: user.id }],
        );
      });
    });
    it('after a caught call the dock offers start at login once the launch quiet is over, and turns it on', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US', viewport: { width: 1000, height: 760 } });
      try {
        const program = { secure: { 'sb-127-auth-token': JSON.stringify(data.session) }, login: { detection: true, autostart: false } };
        const before = [
          `localStorage.setItem('__vantor_fake_program__', ${JSON.stringify(JSON.stringify(program))});`,
          `localStorage.setItem('vantor:vaxo-first-note', '1');`,
          `localStorage.setItem('vantor:vaxo-call-caught', String(Date.now()));`,
        ].join('\n');
        const page = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session, before });
        await page.getByTestId('home-view').waitFor();
        // The news keeps quiet for the first 20 s after launch; the wait is for the strip's state.
        const strip = page.locator('.vx-strip');
        await strip.getByText('Start Vantor at login').waitFor();
        await strip.getByRole('button', { name: 'Turn on' }).click();
        await page.locator('.vx-strip').getByText('Start at login is on').waitFor();
        const state = await page.evaluate(() => window.__VANTOR_FAKE__.state());
        assert.deepEqual(state.login, { detection: true, autostart: true });
        assert.equal(await page.evaluate(() => localStorage.getItem('vantor:vaxo-autostart-tip-dismissed')), '1');
      } finally {
        await context.close();
      }
    });
  });
}
