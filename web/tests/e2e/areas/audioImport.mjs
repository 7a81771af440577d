// Imports through the history import dialog in the program's main window: the real FFmpeg
// WebAssembly core converts, the fake program persists and uploads, the fake cloud keeps the bytes.
// Fixtures are written here and checked with Debian's ffmpeg and ffprobe.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createClient } from '@supabase/supabase-js';
import { programWindow, seedSession } from '../setup.mjs';

const SLICE = 8_388_608;

/** A 16-bit PCM WAV file from a sample function of (seconds, channel). */
function wav(seconds, rate, channels, sample) {
  const frames = Math.round(seconds * rate);
  const data = Buffer.alloc(frames * channels * 2);
  for (let i = 0; i < frames; i += 1) {
    for (let c = 0; c < channels; c += 1) data.writeInt16LE(Math.round(Math.max(-1, Math.min(1, sample(i / rate, c))) * 32767), (i * channels + c) * 2);
  }
  const h = Buffer.alloc(44);
  h.write('RIFF', 0);
  h.writeUInt32LE(36 + data.length, 4);
  h.write('WAVEfmt ', 8);
  h.writeUInt32LE(16, 16);
  h.writeUInt16LE(1, 20);
  h.writeUInt16LE(channels, 22);
  h.writeUInt32LE(rate, 24);
  h.writeUInt32LE(rate * 2 * channels, 28);
  h.writeUInt16LE(2 * channels, 32);
  h.writeUInt16LE(16, 34);
  h.write('data', 36);
  h.writeUInt32LE(data.length, 40);
  return Buffer.concat([h, data]);
}

const amp = (dbfs) => 10 ** (dbfs / 20);

function volumeDetect(file) {
  const r = spawnSync('ffmpeg', ['-hide_banner', '-nostats', '-i', file, '-af', 'volumedetect', '-f', 'null', '-'], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return { mean: Number(/mean_volume: (-?[\d.]+) dB/.exec(r.stderr)[1]), max: Number(/max_volume: (-?[\d.]+) dB/.exec(r.stderr)[1]) };
}

function probe(file) {
  const out = execFileSync('ffprobe', ['-v', 'error', '-show_entries', 'stream=codec_name,sample_rate,channels,bit_rate', '-of', 'json', file], { encoding: 'utf8' });
  return JSON.parse(out).streams[0];
}

const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');

export function register(getSuite) {
  describe('audio import', () => {
    let dir;
    before(() => {
      dir = mkdtempSync(path.join(tmpdir(), 'vantor-import-'));
      // Five minutes of a quiet tone at −31 dB RMS (peak −28 dB): its gain is min(−20 + 31, −1 + 28) = 11 dB.
      const level = amp(-31) * Math.SQRT2;
      writeFileSync(path.join(dir, 'tone.wav'), wav(300, 44_100, 1, (t) => level * Math.sin(2 * Math.PI * 440 * t)));
      execFileSync('ffmpeg', ['-v', 'error', '-y', '-i', path.join(dir, 'tone.wav'), '-c:a', 'libmp3lame', '-b:a', '128k', path.join(dir, 'quiet-session.mp3')]);
      // Thirty minutes of stereo speech-band noise.
      let seed = 7;
      const noise = () => {
        seed = (seed * 1_103_515_245 + 12_345) % 2 ** 31;
        return seed / 2 ** 30 - 1;
      };
      // Twenty seconds of a tone for the first-run upload.
      writeFileSync(path.join(dir, 'first.wav'), wav(20, 16_000, 1, (t) => 0.1 * Math.sin(2 * Math.PI * 330 * t)));
      writeFileSync(path.join(dir, 'long-stereo.wav'), wav(1800, 8_000, 2, (t, c) => 0.2 * Math.sin(2 * Math.PI * (c ? 300 : 500) * t) + 0.05 * noise()));
    });
    after(() => rmSync(dir, { recursive: true, force: true }));

    /** Brings one file in through the history import dialog; answers what the program and the cloud hold. */
    async function importOne(fileName) {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      try {
        const dialog = main.getByTestId('import-history-dialog');
        // The host mounts with the main window's lazy chunk; ask until it answers.
        await main.waitForFunction(() => {
          window.dispatchEvent(new window.Event('vantor:open-history-import'));
          return !!document.querySelector('[data-testid="import-history-dialog"]');
        }, null, { polling: 500 });
        await dialog.getByTestId('import-files-input').setInputFiles(path.join(dir, fileName));
        await dialog.getByText('Found 1 recording').waitFor();
        await dialog.getByRole('button', { name: 'Next' }).click();
        await dialog.getByRole('button', { name: 'Bring in 1 session' }).click();
        const row = dialog.getByTestId('import-transfer-row');
        await row.locator('xpath=self::*[@data-state="note" or @data-state="failed" or @data-state="done"]').waitFor({ timeout: 300_000 });
        assert.equal(await row.getAttribute('data-state'), 'note', main.consoleLines.slice(-20).join('\n'));
        const program = await main.evaluate(async () => {
          const [[pathName, bytes]] = [...window.__VANTOR_FAKE_PROGRAM__.imported];
          const digest = await window.crypto.subtle.digest('SHA-256', bytes);
          const chunks = window.__VANTOR_FAKE__.calls.filter((c) => c.cmd === 'persist_imported_audio_chunk').map((c) => c.args.byteLength);
          const drafts = window.__VANTOR_FAKE_PROGRAM__.drafts.filter((d) => d.path === pathName);
          return { pathName, sha: [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join(''), chunks, size: bytes.length, drafts };
        });
        const session = suite.cloud.tables.visible('sessions', data.user.id).find((s) => s.id === program.drafts[0]?.session_id);
        assert.ok(session, 'the import made a session and bound the draft to it');
        assert.equal(session.capture_source, 'import');
        assert.equal(session.status, 'ready_for_transcription');
        const stored = suite.cloud.storage.get(`audio/${data.user.id}/${session.id}/audio`);
        assert.ok(stored, 'the cloud holds the audio');
        const out = path.join(dir, `out-${fileName}.${program.pathName.split('.').pop()}`);
        writeFileSync(out, stored.bytes);
        return { session, stored, program, out, clients: suite.cloud.tables.visible('clients', data.user.id) };
      } finally {
        await context.close();
      }
    }

    it('the welcome takes a file: "Preparing analysis…" names the client and the date, the session opens and the cloud holds the converted bytes', async () => {
      const suite = getSuite();
      // A therapist of their own: the welcome shows only while there are no clients.
      const user = suite.cloud.makeUser('first-upload@vantor.test', { full_name: 'First Upload' });
      user.password = 'demo-password';
      suite.cloud.tables.seed('therapist_profiles', user.id, [
        { id: user.id, display_name: 'First Upload', country_code: 'DE', default_method: 'other', schedule_section_enabled: true, site_section_enabled: false, client_sort_mode: null, username: null, avatar_path: null, avatar_updated_at: null },
      ]);
      const sb = createClient(suite.cloud.url, suite.cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
      const { data, error } = await sb.auth.signInWithPassword({ email: 'first-upload@vantor.test', password: 'demo-password' });
      assert.equal(error, null);
      const context = await suite.browser.newContext({ locale: 'en-US' });
      const main = await programWindow(context, suite.site.url, '/', { label: 'main', session: data.session });
      try {
        const welcome = main.getByTestId('first-run-welcome');
        await welcome.getByText('Upload a recording').waitFor();
        await welcome.getByTestId('welcome-upload-input').setInputFiles(path.join(dir, 'first.wav'));
        const dialog = main.getByTestId('upload-progress-dialog');
        await dialog.getByText('Preparing analysis…').waitFor();
        await dialog.getByText('first.wav').waitFor();
        // The placeholder client exists at once and takes the typed name in the list.
        const name = dialog.getByLabel('Name');
        assert.equal(await name.inputValue(), 'Client 1');
        await name.fill('Orla Finch');
        await main.getByTestId('client-row').filter({ hasText: 'Orla Finch' }).waitFor();
        await dialog.getByLabel('Session date').fill('2026-11-28');
        await dialog.getByRole('button', { name: 'Continue' }).click();
        await main.waitForURL(/\/sessions\/[^/?]+\/?$/);
        const sessionId = new URL(main.url()).pathname.split('/').filter(Boolean).pop();
        const clients = suite.cloud.tables.visible('clients', user.id);
        assert.deepEqual(clients.map((c) => c.display_name), ['Orla Finch']);
        const session = () => suite.cloud.tables.visible('sessions', user.id).find((s) => s.id === sessionId);
        assert.equal(session().client_id, clients[0].id);
        assert.equal(session().session_date, '2026-11-28');
        assert.equal(session().capture_source, 'import');
        // The program goes on uploading after the page moved on.
        await main.waitForFunction(() => window.__VANTOR_FAKE_PROGRAM__.drafts.some((d) => d.uploaded_at_ms > 0), null, { polling: 250 });
        const program = await main.evaluate(async () => {
          const [[, bytes]] = [...window.__VANTOR_FAKE_PROGRAM__.imported];
          const digest = await window.crypto.subtle.digest('SHA-256', bytes);
          return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
        });
        const stored = suite.cloud.storage.get(`audio/${user.id}/${sessionId}/audio`);
        assert.ok(stored, 'the cloud holds the audio');
        assert.equal(sha(stored.bytes), program);
        const out = path.join(dir, 'first-out.mp3');
        writeFileSync(out, stored.bytes);
        assert.deepEqual({ codec: probe(out).codec_name, rate: probe(out).sample_rate }, { codec: 'mp3', rate: '16000' });
      } finally {
        await context.close();
      }
    });

    it('a quiet five-minute mono MP3 comes out 11 dB louder as a 16 kHz mono MP3, persisted and uploaded byte for byte', async () => {
      const r = await importOne('quiet-session.mp3');
      assert.equal(r.program.sha, sha(r.stored.bytes));
      assert.deepEqual(r.program.chunks, [r.program.size], 'a file under 8 MiB is one slice');
      assert.equal(r.session.audio_mime_type, 'audio/mpeg');
      assert.deepEqual(
        { codec: probe(r.out).codec_name, rate: probe(r.out).sample_rate, channels: probe(r.out).channels },
        { codec: 'mp3', rate: '16000', channels: 1 },
      );
      // Against the same conversion without gain by Debian's ffmpeg, so the codec's own losses cancel.
      const plain = path.join(dir, 'plain.mp3');
      execFileSync('ffmpeg', ['-v', 'error', '-y', '-i', path.join(dir, 'quiet-session.mp3'), '-vn', '-ac', '1', '-ar', '16000', '-b:a', '64k', '-f', 'mp3', plain]);
      // The MP3 encoder moves the fixture's level a little: the gain wanted is the rule applied to the
      // file as encoded, about 11 dB.
      const input = volumeDetect(path.join(dir, 'quiet-session.mp3'));
      const wanted = Math.min(-20 - input.mean, -1 - input.max);
      assert.ok(Math.abs(wanted - 11) <= 0.6, `fixture gain ${wanted} dB`);
      const gain = volumeDetect(r.out).mean - volumeDetect(plain).mean;
      assert.ok(Math.abs(gain - wanted) <= 0.3, `gain ${gain} dB, wanted ${wanted} dB`);
      assert.equal(r.program.drafts[0].session_id, r.session.id);
      assert.ok(r.program.drafts[0].uploaded_at_ms > 0, 'the draft is marked uploaded');
      assert.ok(r.clients.some((c) => c.display_name === 'Client 1'), 'an unnamed recording gets a new client');
    });

    it('a thirty-minute stereo WAV is not analysed and becomes a 16 kHz mono MP3 at 64 kbit/s, persisted in 8 MiB slices', async () => {
      const r = await importOne('long-stereo.wav');
      const s = probe(r.out);
      assert.deepEqual({ codec: s.codec_name, rate: s.sample_rate, channels: s.channels, bitRate: s.bit_rate }, { codec: 'mp3', rate: '16000', channels: 1, bitRate: '64000' });
      assert.equal(r.program.sha, sha(r.stored.bytes));
      assert.ok(r.program.chunks.length >= 2);
      assert.ok(r.program.chunks.slice(0, -1).every((n) => n === SLICE), `slices ${r.program.chunks}`);
      assert.equal(r.program.chunks.reduce((a, b) => a + b, 0), r.program.size);
      // No gain: the level stays where it was.
      const before = volumeDetect(path.join(dir, 'long-stereo.wav'));
      const after = volumeDetect(r.out);
      assert.ok(Math.abs(after.max - before.max) < 1.5, `peak ${before.max} → ${after.max}`);
    });
  });
}
