// Recording in an ordinary browser tab: Chromium's fake microphone, the flag "vantor-browser-recording"
// answered by the fake cloud's flags endpoint, the upload through tus to a finalized session (started
// from the sidebar, a client's page and today's schedule), and a recording left by a closed tab that
// the next page lists and finalizes.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { seedSession, showSeedClients } from '../setup.mjs';

const RATE = 16_000;

/** Channels, rate and seconds of a 16-bit PCM WAV file, read from its header. */
function wavInfo(bytes) {
  const b = Buffer.from(bytes);
  assert.equal(b.toString('ascii', 0, 4), 'RIFF');
  assert.equal(b.toString('ascii', 8, 16), 'WAVEfmt ');
  const channels = b.readUInt16LE(22);
  const rate = b.readUInt32LE(24);
  const data = b.readUInt32LE(40);
  assert.equal(b.readUInt32LE(4), 36 + data, 'RIFF size');
  assert.equal(b.length, 44 + data, 'file size');
  return { channels, rate, seconds: data / (rate * 2 * channels) };
}

export function register(getSuite) {
  describe('browser recording', () => {
    let browser;
    // One sign-in for both tests: a second one in a new browser asks whether the device is shared.
    let signedIn;
    before(async () => {
      // Its own browser: a fake microphone that answers without asking, and audio that runs unprompted.
      browser = await chromium.launch({
        executablePath: process.env.VANTOR_CHROMIUM ?? '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream', '--autoplay-policy=no-user-gesture-required'],
      });
    });
    after(async () => {
      await browser?.close();
    });

    /** A signed-in browser tab of the seed account on "/"; the flag is on for it. */
    async function signedInTab(context) {
      const suite = getSuite();
      suite.cloud.seedState.flags['vantor-browser-recording'] = true;
      signedIn ??= await seedSession(suite.cloud);
      const data = signedIn;
      showSeedClients(suite.cloud, data.user.id);
      await context.addInitScript((session) => {
        localStorage.setItem('vantor:locale', 'en');
        if (!localStorage.getItem('sb-127-auth-token')) localStorage.setItem('sb-127-auth-token', session);
      }, JSON.stringify(data.session));
      const page = await context.newPage();
      page.setDefaultTimeout(60_000);
      page.consoleLines = [];
      page.on('console', (m) => page.consoleLines.push(`${m.type()}: ${m.text()}`));
      page.on('pageerror', (e) => page.consoleLines.push(`pageerror: ${e.message}`));
      await page.goto(`${suite.site.url}/`);
      return { page, userId: data.user.id, clients: suite.cloud.tables.visible('clients', data.user.id) };
    }

    /** Starts a recording for the first client from the sidebar; answers the client. */
    async function startFromSidebar(page) {
      await page.getByTestId('start-session').click();
      const picker = page.getByTestId('start-picker');
      // The dictionary binds short words with no-break spaces.
      const row = picker.getByRole('option', { name: /^Start\srecording\sfor\s/ }).first();
      const label = (await row.getAttribute('aria-label')).replace(/\s/g, ' ');
      await row.click();
      // The browser can capture a tab, so it asks where the session is.
      await inTheOffice(page);
      return label.replace(/^Start recording for /, '');
    }

    const sessionsOf = (userId) => getSuite().cloud.tables.visible('sessions', userId).filter((s) => s.capture_source === 'recording');

    /** Answers the mode question of a started recording and waits for the recording view. */
    async function inTheOffice(page) {
      await page.getByTestId('recording-mode-dialog').getByRole('button', { name: 'In the office' }).click();
      await page.getByTestId('browser-recording').waitFor();
      assert.match(new URL(page.url()).pathname, /^\/active-session\/?$/);
    }

    /** Records three seconds on the running view, stops, and returns the finalized new session. */
    async function recordThreeSeconds(page, userId, before) {
      await page.waitForFunction(() => (document.querySelector('[data-testid="browser-recording-time"]')?.getAttribute('aria-label') ?? '') >= '00:03', null, { polling: 200 });
      await page.getByRole('button', { name: 'Stop' }).click();
      await page.waitForURL(/\/sessions\/[^/?]+\/?$/, { timeout: 120_000 });
      const sessionId = new URL(page.url()).pathname.split('/').filter(Boolean).pop();
      const session = sessionsOf(userId).find((s) => s.id === sessionId);
      assert.ok(session && !before.has(sessionId), page.consoleLines.slice(-20).join('\n'));
      assert.equal(session.source_kind, 'upload_audio');
      assert.ok(session.upload_finalized_at, 'the upload is finalized');
      const info = wavInfo(getSuite().cloud.storage.get(`audio/${userId}/${sessionId}/audio`).bytes);
      assert.deepEqual({ channels: info.channels, rate: info.rate }, { channels: 1, rate: RATE });
      assert.ok(info.seconds >= 2.5 && info.seconds <= 8, `recorded ${info.seconds} s`);
      return session;
    }

    it('a three-second recording uploads through tus to a finalized session of that client', async () => {
      const suite = getSuite();
      const context = await browser.newContext({ locale: 'en-US', permissions: ['microphone'] });
      try {
        const { page, userId, clients } = await signedInTab(context);
        const before = new Set(sessionsOf(userId).map((s) => s.id));
        const tusBefore = suite.cloud.calls.filter((c) => c.kind === 'tus').length;
        const name = await startFromSidebar(page);
        const session = await recordThreeSeconds(page, userId, before);
        assert.equal(session.client_id, clients.find((c) => c.display_name === name)?.id);
        assert.equal(session.audio_mime_type, 'audio/wav');
        assert.ok(suite.cloud.calls.filter((c) => c.kind === 'tus').length > tusBefore, 'the bytes went through tus');
        // Uploaded: nothing is left for the unsent list.
        await page.goto(`${suite.site.url}/`);
        await page.getByTestId('start-session').waitFor();
        assert.equal(await page.evaluate(() => new Promise((resolve) => {
          const open = window.indexedDB.open('vantor-web-recordings', 1);
          open.onsuccess = () => {
            const req = open.result.transaction('recordings').objectStore('recordings').count();
            req.onsuccess = () => resolve(req.result);
          };
        })), 0);
      } finally {
        await context.close();
      }
    });

    it('a client\'s page starts a recording for that client, and it uploads to a finalized session', async () => {
      const context = await browser.newContext({ locale: 'en-US', permissions: ['microphone'] });
      try {
        const { page, userId, clients } = await signedInTab(context);
        const client = clients.find((c) => !c.is_demo && !c.archived_at);
        const before = new Set(sessionsOf(userId).map((s) => s.id));
        // The way the app opens a client: the router, from the page already loaded.
        await page.getByTestId('start-session').waitFor();
        await page.evaluate((url) => window.next.router.push(url), `/clients/${client.id}`);
        await page.getByTestId('client-start-session').click();
        await inTheOffice(page);
        const session = await recordThreeSeconds(page, userId, before);
        assert.equal(session.client_id, client.id);
      } finally {
        await context.close();
      }
    });

    it('today\'s appointment in the schedule starts a recording for its client, and it uploads to a finalized session', async () => {
      const suite = getSuite();
      const context = await browser.newContext({ locale: 'en-US', permissions: ['microphone'], timezoneId: 'UTC', viewport: { width: 1400, height: 800 } });
      try {
        const { page, userId, clients } = await signedInTab(context);
        const client = clients.find((c) => !c.is_demo && !c.archived_at);
        // Began ten minutes ago and runs two hours: today's, and not over.
        const now = new Date();
        const nowMin = now.getUTCHours() * 60 + now.getUTCMinutes();
        suite.cloud.tables.seed('appointments', userId, [
          {
            id: 'rec-today', therapist_id: userId, kind: 'appointment', client_id: client.id, client_name: client.display_name,
            date_key: now.toISOString().slice(0, 10), start_min: Math.max(0, nowMin - 10), duration_min: 120, status: 'confirmed',
            mode: 'offline', location: null, video_link: null, price: null, recurrence: null, time_zone: 'UTC', session_id: null,
            created_at: now.toISOString(), deleted_at: null,
          },
        ]);
        const before = new Set(sessionsOf(userId).map((s) => s.id));
        await page.goto(`${suite.site.url}/?nav=schedule`);
        await page.getByTestId('schedule-page').waitFor();
        await page.keyboard.press('a');
        const row = page.locator('[data-testid="agenda-row"][data-instance="rec-today"]');
        await row.getByRole('button', { name: 'Start session' }).click();
        await inTheOffice(page);
        const session = await recordThreeSeconds(page, userId, before);
        assert.equal(session.client_id, client.id);
      } finally {
        await context.close();
      }
    });

    it('a tab closed mid-recording leaves it in the next page\'s unsent list, and uploading it finalizes a session', async () => {
      const suite = getSuite();
      const context = await browser.newContext({ locale: 'en-US', permissions: ['microphone'] });
      try {
        const first = await signedInTab(context);
        const before = new Set(sessionsOf(first.userId).map((s) => s.id));
        await startFromSidebar(first.page);
        // Past the first 5-second flush, so part of it is in the browser's database.
        await first.page.waitForFunction(() => (document.querySelector('[data-testid="browser-recording-time"]')?.getAttribute('aria-label') ?? '') >= '00:07', null, { polling: 200 });
        await first.page.close();
        const next = await context.newPage();
        next.setDefaultTimeout(60_000);
        await next.goto(`${suite.site.url}/`);
        const unsent = next.getByTestId('unsent-recordings');
        await unsent.getByRole('button', { name: 'Upload' }).click();
        await next.waitForURL(/\/sessions\/[^/?]+\/?$/, { timeout: 120_000 });
        const sessionId = new URL(next.url()).pathname.split('/').filter(Boolean).pop();
        const session = sessionsOf(first.userId).find((s) => s.id === sessionId);
        assert.ok(session && !before.has(sessionId));
        assert.ok(session.upload_finalized_at, 'the upload is finalized');
        const info = wavInfo(suite.cloud.storage.get(`audio/${first.userId}/${sessionId}/audio`).bytes);
        assert.equal(info.rate, RATE);
        // What was flushed before the tab closed: whole 5-second chunks, at most the time it ran.
        assert.ok(info.seconds >= 4.5 && info.seconds <= 12, `kept ${info.seconds} s`);
        await next.goto(`${suite.site.url}/`);
        await next.getByTestId('start-session').waitFor();
        assert.equal(await next.getByTestId('unsent-recordings').count(), 0, 'finalized recordings leave the list');
      } finally {
        await context.close();
      }
    });
  });
}
