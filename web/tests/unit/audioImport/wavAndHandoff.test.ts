// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { wavBlob, wavHeader } from '@/features/browserRecording/lib/wav';
import { browserPlatform, nextDeadline, versionAtLeast, HANDOFF_WAIT_MS } from '@/features/browserRecording/lib/handoffWait';
import { handoffIdOf } from '@/features/browserRecording/lib/handoffReceiver';

describe('WAV writer', () => {
  it('12.3 s of 16 kHz mono is 44 + 393,600 bytes with the sizes in its header', async () => {
    const frames = Math.round(12.3 * 16_000);
    const pcm = new Uint8Array(frames * 2);
    const blob = wavBlob([pcm.subarray(0, 1000), pcm.subarray(1000)], pcm.length, 16_000, 1);
    expect(blob.size).toBe(44 + 393_600);
    const head = new DataView(await blob.slice(0, 44).arrayBuffer());
    const text = (at: number) => String.fromCharCode(...new Uint8Array(head.buffer, at, 4));
    expect([text(0), text(8), text(12), text(36)]).toEqual(['RIFF', 'WAVE', 'fmt ', 'data']);
    expect(head.getUint32(4, true)).toBe(36 + 393_600);
    expect(head.getUint32(40, true)).toBe(393_600);
  });

  it.each([
    { rate: 16_000, channels: 1, byteRate: 32_000, align: 2 },
    { rate: 48_000, channels: 2, byteRate: 192_000, align: 4 },
  ])('format fields at $rate Hz, $channels channels', ({ rate, channels, byteRate, align }) => {
    const v = new DataView(wavHeader(0, rate, channels).buffer);
    expect([v.getUint32(16, true), v.getUint16(20, true), v.getUint16(22, true), v.getUint32(24, true), v.getUint32(28, true), v.getUint16(32, true), v.getUint16(34, true)]).toEqual([
      16, 1, channels, rate, byteRate, align, 16,
    ]);
  });
});

describe('hand-off', () => {
  it('a claim at second 19 moves the deadline to second 34; later claims do not move it again', () => {
    let deadline = HANDOFF_WAIT_MS;
    deadline = nextDeadline(deadline, false, 'pending', 5_000);
    expect(deadline).toBe(20_000);
    deadline = nextDeadline(deadline, false, 'claimed', 19_000);
    expect(deadline).toBe(34_000);
    expect(nextDeadline(deadline, true, 'claimed', 30_000)).toBe(34_000);
  });

  it.each([
    ['0.34.1', true],
    ['0.34.0', false],
    ['0.34.1-beta.2', true],
    ['0.34.1+build7', true],
    ['0.35', true],
    ['1.0.0', true],
    ['0.9.99', false],
    ['', false],
  ])('app version %s usable: %s', (version, usable) => {
    expect(versionAtLeast(version, '0.34.1')).toBe(usable);
  });

  it.each([
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 0, 'windows'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 0, 'macos'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 5, null],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) Mobile', 5, null],
    ['Mozilla/5.0 (Linux; Android 14) Mobile', 5, null],
    ['Mozilla/5.0 (X11; Linux x86_64)', 0, null],
  ])('%s with %i touch points → %s', (ua, touch, want) => {
    expect(browserPlatform(ua, touch)).toBe(want);
  });

  it.each([
    ['vantor://record?handoff=0F8FAD5B-D9CB-469F-A165-70867728950E', '0f8fad5b-d9cb-469f-a165-70867728950e'],
    ['vantor://record?handoff=not-a-uuid', null],
    ['vantor://session?handoff=0f8fad5b-d9cb-469f-a165-70867728950e', null],
    ['https://record?handoff=0f8fad5b-d9cb-469f-a165-70867728950e', null],
  ])('%s → %s', (url, id) => {
    expect(handoffIdOf(url)).toBe(id);
  });
});
