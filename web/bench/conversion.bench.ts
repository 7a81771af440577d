// Converting an imported 10-minute stereo WAV in Chromium with the real FFmpeg WebAssembly core, through
// the history import dialog of the program's main window (fake program and cloud): seconds from
// "Bring in" until the session is uploaded, and the page's peak JS heap while it ran.
// Run: VANTOR_SLOT=<n> source /work/helpers/dev-env.sh; npm run bench -- bench/conversion.bench.ts
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { it } from 'vitest';
import { programWindow, seedSession, startSuite } from '../tests/e2e/setup.mjs';

const SECONDS = 600;
const RATE = 44_100;

function stereoWav(): Buffer {
  const frames = SECONDS * RATE;
  const data = Buffer.alloc(frames * 4);
  for (let i = 0; i < frames; i += 1) {
    const t = i / RATE;
    data.writeInt16LE(Math.round(3000 * Math.sin(2 * Math.PI * 220 * t)), i * 4);
    data.writeInt16LE(Math.round(2000 * Math.sin(2 * Math.PI * 330 * t)), i * 4 + 2);
  }
  const h = Buffer.alloc(44);
  h.write('RIFF', 0);
  h.writeUInt32LE(36 + data.length, 4);
  h.write('WAVEfmt ', 8);
  h.writeUInt32LE(16, 16);
  h.writeUInt16LE(1, 20);
  h.writeUInt16LE(2, 22);
  h.writeUInt32LE(RATE, 24);
  h.writeUInt32LE(RATE * 4, 28);
  h.writeUInt16LE(4, 32);
  h.writeUInt16LE(16, 34);
  h.write('data', 36);
  h.writeUInt32LE(data.length, 40);
  return Buffer.concat([h, data]);
}

it('converts and uploads a 10-minute stereo WAV', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'vantor-bench-import-'));
  const file = path.join(dir, 'ten-minutes.wav');
  writeFileSync(file, stereoWav());
  const suite = await startSuite();
  try {
    const data = await seedSession(suite.cloud);
    const context = await suite.browser.newContext({ locale: 'en-US' });
    const page = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session as never });
    page.setDefaultTimeout(600_000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.waitForFunction(
      () => {
        window.dispatchEvent(new window.Event('vantor:open-history-import'));
        return !!document.querySelector('[data-testid="import-history-dialog"]');
      },
      null,
      { polling: 500 },
    );
    await page.getByTestId('import-files-input').setInputFiles(file);
    await page.getByRole('button', { name: 'Next' }).click();
    let peak = 0;
    const sample = setInterval(() => {
      void cdp
        .send('Performance.getMetrics')
        .then(({ metrics }) => {
          const used = metrics.find((m) => m.name === 'JSHeapUsedSize')?.value ?? 0;
          if (used > peak) peak = used;
        })
        .catch(() => undefined);
    }, 200);
    const started = performance.now();
    await page.getByRole('button', { name: 'Bring in 1 session' }).click();
    await page.locator('[data-testid="import-transfer-row"][data-state="note"], [data-testid="import-transfer-row"][data-state="failed"]').waitFor();
    const seconds = (performance.now() - started) / 1000;
    clearInterval(sample);
    const state = await page.getByTestId('import-transfer-row').getAttribute('data-state');
    console.log(
      `import of a ${SECONDS / 60}-minute stereo WAV (${(SECONDS * RATE * 4) / 1e6} MB): ${state}, ${seconds.toFixed(1)} s, ` +
        `page peak JS heap ${(peak / 1e6).toFixed(1)} MB (FFmpeg's worker not included)`,
    );
    await context.close();
  } finally {
    await suite.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
