// Push-to-talk dictation in an ordinary browser tab whose speech service is refused (as some
// browsers refuse it): Chromium's fake microphone records alongside, and the recording goes to the
// fake cloud's transcription function, whose text lands in the assistant's input.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { seedSession } from '../setup.mjs';

/** A recogniser that the browser's service refuses on every start. */
function refusedRecogniser() {
  window.__recognisers = 0;
  const Refused = class {
    start() {
      window.__recognisers += 1;
      setTimeout(() => {
        this.onerror?.({ error: 'service-not-allowed' });
        this.onend?.();
      }, 10);
    }
    stop() {}
    abort() {}
  };
  // Marks when the microphone has opened, so the hold is measured from there.
  const media = window.navigator.mediaDevices;
  const open = media.getUserMedia.bind(media);
  media.getUserMedia = (c) =>
    open(c).then((stream) => {
      window.__micOpen = true;
      return stream;
    });
  window.SpeechRecognition = Refused;
  window.webkitSpeechRecognition = Refused;
}

export function register(getSuite) {
  describe('browser dictation', () => {
    let browser;
    before(async () => {
      browser = await chromium.launch({
        executablePath: process.env.VANTOR_CHROMIUM ?? '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
      });
    });
    after(async () => {
      await browser?.close();
    });

    it('holding Space with the speech service refused records the microphone and the server’s text reaches the input', async () => {
      const suite = getSuite();
      suite.cloud.seedState.flags['vantor-dictation-web'] = true;
      const data = await seedSession(suite.cloud);
      const context = await browser.newContext({ locale: 'en-US', permissions: ['microphone'], viewport: { width: 1000, height: 760 } });
      try {
        await context.addInitScript((session) => {
          localStorage.setItem('vantor:locale', 'en');
          localStorage.setItem('sb-127-auth-token', session);
          // Other cases use the shared account on the web; this browser is the therapist's own, so
          // the new-browser question does not take the keys.
          localStorage.setItem('vantor:web-device-trust:v1', 'own');
        }, JSON.stringify(data.session));
        await context.addInitScript(refusedRecogniser);
        const page = await context.newPage();
        page.setDefaultTimeout(60_000);
        const lines = [];
        page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
        page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
        await page.goto(`${suite.site.url}/`);
        const input = page.getByRole('textbox', { name: 'Question for Vaxo' });
        await input.waitFor();
        const badge = page.locator('.vx-dictate-badge');
        await badge.waitFor();
        // The dictionaries bind short words to the next one with a no-break space.
        assert.match((await badge.getAttribute('title')).replaceAll('\u00a0', ' '), /^Dictate\nIn a browser, speech recognition runs in your browser’s cloud service/);

        const calls = () => suite.cloud.calls.filter((c) => c.kind === 'function' && c.name === 'vaxo_dictate');
        const before = calls().length;
        await page.evaluate(() => document.activeElement?.blur());
        await page.keyboard.down(' ');
        await page.getByText('Listening', { exact: true }).waitFor();
        // The recogniser was refused, and the recording runs on: it is still listening a while later.
        await page.waitForFunction(() => window.__recognisers >= 1 && window.__micOpen === true);
        // The dock draws the microphone's level as it comes: columns fill in, and the fake
        // microphone's tone shows as a reading above silence.
        await page.waitForFunction(() => {
          const wave = document.querySelector('.vx-notice .vx-dictation-wave');
          return wave && Number(wave.dataset.columns) >= 3 && Number(wave.dataset.last) > 0;
        });
        await page.waitForTimeout(1_500);
        assert.equal(await page.getByText('Listening', { exact: true }).count(), 1, lines.slice(-20).join('\n'));
        await page.keyboard.up(' ');

        // Nothing can be sent from the home page without a scope, so the text becomes the draft.
        await page.waitForFunction((el) => /^\[Local stand-in\] [\d.]+ s of dictation received, not transcribed\.$/.test(el.value), await input.elementHandle());
        assert.equal(await page.locator('.vx-msg-user').count(), 0);
        assert.equal(calls().length, before + 1, 'one recording was sent');
        const body = calls().at(-1).body;
        assert.equal(body.audio.name, 'dictation');
        assert.equal(body.audio.type, 'audio/webm;codecs=opus');
        assert.equal(body.audio.head, '1a45dfa3', 'a WebM file');
        assert.ok(body.audio.size > 200, `the recording holds more than its header: ${body.audio.size} bytes`);
        const seconds = Number(body.seconds);
        // The key was held 1.5 s after the microphone opened; a slow machine only lengthens it.
        assert.ok(seconds >= 1.4 && seconds < 60, `recorded ${seconds} s`);
      } finally {
        delete suite.cloud.seedState.flags['vantor-dictation-web'];
        await context.close();
      }
    });
  });
}
