// The small windows in the browser against the fake program and cloud: tray panel, meeting overlay,
// privacy reminder toast, and the active session page's client picker.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession as signIn, showSeedClients } from '../setup.mjs';

// The seed account, with its clients listed in the pickers.
async function seedSession(cloud) {
  const data = await signIn(cloud);
  showSeedClients(cloud, data.user.id);
  return data;
}
import { leftoversOn } from '../leftovers.mjs';
import { loadDictionaries } from '../dictionaries.mjs';

const ZOOM = { source: 'Zoom', sourceKey: 'zoom', ended: false, canMute: true, askMute: false };
const callsOf = (page, cmd) => page.evaluate((c) => window.__VANTOR_FAKE__.calls.filter((x) => x.cmd === c).map((x) => x.args), cmd);

async function showMeeting(page, detection) {
  await page.waitForFunction(() => window.__VANTOR_FAKE__.listenerCount('vantor-meeting-detected') > 0);
  await page.evaluate((d) => {
    window.__VANTOR_FAKE__.patchState({ meeting: d });
    window.__VANTOR_FAKE__.programEmit('vantor-meeting-detected', d);
  }, detection);
}

export function register(getSuite) {
  describe('small windows', () => {
    it('a recording started from the tray panel reaches the widget', async () => {
      const suite = getSuite();
      const { session } = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const tray = await programWindow(context, suite.site.url, '/tray/', { label: 'tray', session });
      const widget = await programWindow(context, suite.site.url, '/widget/', { label: 'widget', session });
      await widget.getByTestId('widget-pill').waitFor();
      await tray.locator('[data-testid="tray-panel"][data-view="idle"]').waitFor();
      await tray.getByRole('option', { name: 'Start recording for Velna K.', exact: true }).click();
      await tray.locator('[data-testid="tray-panel"][data-view="recording"]').waitFor();
      assert.equal(await tray.getByTestId('tray-client').textContent(), 'Velna K.');
      assert.deepEqual(await callsOf(tray, 'start_recording'), [{ mode: 'aec3', client: { id: 'client-1', label: 'Velna K.', avatar: '' } }]);
      await widget.getByTestId('widget-time').waitFor();
      await widget.getByTestId('widget-client').filter({ hasText: 'Velna K.' }).waitFor();
      await tray.getByTestId('tray-stop').click();
      await tray.locator('[data-testid="tray-panel"][data-phase="idle"]').waitFor();
      assert.equal((await callsOf(tray, 'plugin:window|hide')).length, 1, 'the panel hides once the recording is saved');
      await context.close();
    });

    it('a missing microphone shows the permission view; allowing it starts the waiting client', async () => {
      const suite = getSuite();
      const { session } = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const tray = await programWindow(context, suite.site.url, '/tray/', { label: 'tray', session });
      await tray.locator('[data-testid="tray-panel"][data-view="idle"]').waitFor();
      await tray.evaluate(() => window.__VANTOR_FAKE__.patchState({ permissions: { microphone: 'notDetermined', screen: 'denied', accessibility: 'denied' } }));
      await tray.getByRole('option', { name: 'Start recording for Anna K.', exact: true }).click();
      await tray.locator('[data-testid="tray-panel"][data-view="permission"]').waitFor();
      assert.equal((await callsOf(tray, 'start_recording')).length, 0);
      await tray.getByRole('button', { name: 'Allow access' }).click();
      await tray.locator('[data-testid="tray-panel"][data-view="recording"]').waitFor();
      assert.deepEqual(await callsOf(tray, 'request_permission'), [{ kind: 'microphone' }]);
      assert.deepEqual((await callsOf(tray, 'start_recording')).map((a) => a.client.id), ['client-2']);
      await tray.getByTestId('tray-stop').click();
      await context.close();
    });

    it('a focus of the panel after the permission was granted elsewhere starts the waiting client', async () => {
      const suite = getSuite();
      const { session } = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const tray = await programWindow(context, suite.site.url, '/tray/', { label: 'tray', session });
      await tray.locator('[data-testid="tray-panel"][data-view="idle"]').waitFor();
      await tray.evaluate(() => window.__VANTOR_FAKE__.patchState({ permissions: { microphone: 'denied', screen: 'granted', accessibility: 'granted' } }));
      await tray.getByRole('option', { name: 'Start recording for Velna K.', exact: true }).click();
      await tray.locator('[data-testid="tray-panel"][data-view="permission"]').waitFor();
      assert.equal(await tray.getByTestId('tray-permission-fix').textContent(), 'Open system settings');
      await tray.evaluate(() => {
        window.__VANTOR_FAKE__.patchState({ permissions: { microphone: 'granted', screen: 'granted', accessibility: 'granted' } });
        window.dispatchEvent(new window.Event('focus'));
      });
      await tray.locator('[data-testid="tray-panel"][data-view="recording"]').waitFor();
      assert.deepEqual((await callsOf(tray, 'start_recording')).map((a) => a.client.id), ['client-1']);
      await tray.getByTestId('tray-stop').click();
      await context.close();
    });

    it("the overlay's four nudges and 800 ms more dismiss it exactly once", async () => {
      const suite = getSuite();
      const { session } = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const overlay = await programWindow(context, suite.site.url, '/overlay/', { label: 'overlay', session });
      await overlay.clock.install();
      await showMeeting(overlay, ZOOM);
      await overlay.locator('[data-testid="overlay-pill"][data-view="call"]').waitFor();
      // React schedules each next nudge after the render of the last: the clock moves one nudge at a time.
      for (let n = 1; n <= 4; n += 1) {
        await overlay.clock.runFor(8_000);
        await overlay.locator(`[data-testid="overlay-pill"][data-nudges="${n}"]`).waitFor();
      }
      await overlay.clock.runFor(700);
      assert.equal((await callsOf(overlay, 'close_meeting_overlay')).length, 0, 'not before 800 ms');
      await overlay.clock.runFor(300);
      await overlay.waitForFunction(() => window.__VANTOR_FAKE__.calls.some((c) => c.cmd === 'close_meeting_overlay'));
      await overlay.clock.runFor(20_000);
      await overlay.locator('[data-testid="overlay-pill"][data-leaving="true"]').waitFor();
      assert.equal((await callsOf(overlay, 'close_meeting_overlay')).length, 1);
      await context.close();
    });

    it('the ended question wins over the mute question and its answer reaches the program', async () => {
      const suite = getSuite();
      const { session } = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const overlay = await programWindow(context, suite.site.url, '/overlay/', { label: 'overlay', session });
      await showMeeting(overlay, { ...ZOOM, askMute: true, ended: true });
      await overlay.locator('[data-testid="overlay-pill"][data-view="ended"]').waitFor();
      await overlay.getByTestId('overlay-ended-no').click();
      await overlay.locator('[data-testid="overlay-pill"][data-view="mute"]').waitFor();
      assert.deepEqual(await callsOf(overlay, 'answer_meeting_ended'), [{ ended: false }]);
      await overlay.getByTestId('overlay-mute-yes').click();
      await overlay.waitForFunction(() => window.__VANTOR_FAKE__.calls.some((c) => c.cmd === 'answer_meeting_mute_ask'));
      assert.deepEqual(await callsOf(overlay, 'answer_meeting_mute_ask'), [{ mute: true }]);
      await context.close();
    });

    it('a double click on the privacy toast hides it once', async () => {
      const suite = getSuite();
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const toast = await programWindow(context, suite.site.url, '/privacy-reminder-toast/', { label: 'privacy-reminder-toast' });
      await toast.getByTestId('privacy-toast-dismiss').dblclick();
      await toast.locator('[data-testid="privacy-toast"][data-closing="true"]').waitFor();
      await toast.waitForFunction(() => window.__VANTOR_FAKE__.calls.some((c) => c.cmd === 'hide_privacy_reminder_toast'));
      await toast.waitForTimeout(600);
      assert.equal((await callsOf(toast, 'hide_privacy_reminder_toast')).length, 1);
      assert.equal((await toast.title()).replace(/\u00a0/g, ' '), 'Let the client know');
      await context.close();
    });

    it('"/active-session?pickClient=1" opens the picker and the address keeps "/active-session"', async () => {
      const suite = getSuite();
      const { session } = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const page = await programWindow(context, suite.site.url, '/active-session/?pickClient=1', { label: 'main', session });
      await page.getByTestId('active-client-picker').waitFor();
      await page.waitForFunction(() => !window.location.search.includes('pickClient'));
      assert.match(new URL(page.url()).pathname, /^\/active-session\/?$/);
      assert.equal(new URL(page.url()).search, '');
      await context.close();
    });

    it('the main window frame: a denied microphone shows the banner whose Fix opens the settings', async () => {
      const suite = getSuite();
      const { session } = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session });
      await main.getByTestId('home-view').waitFor();
      assert.equal(await main.getByText('Recording is off', { exact: false }).count(), 0);
      await main.evaluate(() => {
        window.__VANTOR_FAKE__.patchState({ permissions: { microphone: 'denied', screen: 'granted', accessibility: 'granted' } });
        window.dispatchEvent(new window.Event('focus'));
      });
      // The first answer is the full-page question; once put off, the frame's banner keeps saying it.
      await main.getByTestId('permission-regate').getByRole('button', { name: 'Later' }).click();
      const banner = main.getByTestId('permission-banner');
      await banner.waitFor();
      assert.equal((await banner.locator('span').textContent()).replace(/\u00a0/g, ' '), 'Recording is off: no microphone access');
      await banner.getByRole('button', { name: 'Fix', exact: true }).click();
      await main.waitForFunction(() => window.__VANTOR_FAKE__.calls.some((c) => c.cmd === 'open_permission_settings'));
      assert.deepEqual(await callsOf(main, 'open_permission_settings'), [{ kind: 'microphone' }]);
      await context.close();
    });

    it('the main window frame: Hide sidebar collapses it, Ctrl+B expands it, and the state survives a reload', async () => {
      const suite = getSuite();
      const { session } = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session });
      await main.getByTestId('home-view').waitFor();
      const frame = main.getByTestId('workspace');
      const sidebar = frame.locator('aside.vt-frame-sidebar');
      const sidebarWidth = async () => Math.round((await sidebar.boundingBox()).width);
      const clients = main.getByTestId('client-list');
      assert.equal(await sidebarWidth(), 280);

      await main.getByRole('button', { name: 'Hide sidebar' }).click();
      await main.locator('[data-testid="workspace"][data-sidebar-collapsed="true"]').waitFor();
      assert.equal(await sidebarWidth(), 64);
      assert.equal(await clients.isVisible(), false);
      assert.equal(await main.getByRole('button', { name: 'Show sidebar' }).count(), 1);

      await main.keyboard.press('Control+B');
      await main.locator('[data-testid="workspace"]:not([data-sidebar-collapsed])').waitFor();
      assert.equal(await sidebarWidth(), 280);
      assert.equal(await clients.isVisible(), true);

      await main.keyboard.press('Control+B');
      await main.locator('[data-testid="workspace"][data-sidebar-collapsed="true"]').waitFor();
      await main.reload();
      await main.getByTestId('home-view').waitFor();
      await main.locator('[data-testid="workspace"][data-sidebar-collapsed="true"]').waitFor();
      assert.equal(await sidebarWidth(), 64);
      await context.close();
    });

    it('the small windows show no key, placeholder or untranslated English in German and Russian', async () => {
      const suite = getSuite();
      const dicts = await loadDictionaries();
      const { session } = await seedSession(suite.cloud);
      // Each page is read once its own translated text shows (the pre-rendered page is English).
      const shows = (testId, text) => async (p, d) => p.getByTestId(testId).filter({ hasText: text(d) }).first().waitFor();
      const pages = [
        ['/tray/', 'tray', session, shows('tray-panel', (d) => d.meetingOverlay.newClient)],
        ['/tray/', 'tray', null, shows('tray-panel', (d) => d.tray.signedOutTitle)],
        ['/overlay/', 'overlay', session, async (p, d) => {
          await showMeeting(p, ZOOM);
          await shows('overlay-pill', (x) => x.quickStart.callPillStart)(p, d);
        }],
        ['/privacy-reminder-toast/', 'privacy-reminder-toast', null, shows('privacy-toast', (d) => d.privacyReminder.dismiss)],
        ['/active-session/', 'main', session, shows('control-bar', (d) => d.activeSession.stop)],
      ];
      for (const locale of ['de', 'ru']) {
        for (const [route, label, signedIn, ready] of pages) {
          const context = await suite.browser.newContext({ locale });
          const page = await programWindow(context, suite.site.url, route, { label, session: signedIn, before: `localStorage.setItem('vantor:locale', '${locale}');` });
          await ready(page, dicts[locale]);
          assert.deepEqual(await leftoversOn(page, locale, dicts), [], `${locale} ${route}`);
          await context.close();
        }
      }
    });
  });
}
