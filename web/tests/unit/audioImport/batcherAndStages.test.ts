import { afterEach, describe, expect, it } from 'vitest';
import { createPcmBatcher, pcmTapSource, type PcmBatch } from '@/features/browserRecording/lib/pcmBatcher';
import { minutesLeft, progressOf, stageOf } from '@/features/audioImport/lib/uploadStages';
import { convertForUpload, FFMPEG_DESKTOP_ONLY } from '@/features/audioImport/lib/convert';
import { noDesktop } from '../helpers';

describe('PCM batches', () => {
  it.each([
    { rate: 16_000, frames: 8_000 },
    { rate: 48_000, frames: 24_000 },
  ])('at $rate Hz a batch is $frames frames', ({ rate, frames }) => {
    const out: PcmBatch[] = [];
    const b = createPcmBatcher(rate, 1, (x) => out.push(x));
    b.push(new Float32Array(frames - 1), null);
    expect(out).toHaveLength(0);
    b.push(new Float32Array(2), null);
    expect(out.map((x) => x.pcm.length)).toEqual([frames]);
  });

  it('interleaves microphone and tab, clamps, tracks the microphone peak, and drains the rest', () => {
    const out: PcmBatch[] = [];
    const b = createPcmBatcher(4, 2, (x) => out.push(x));
    b.push(Float32Array.from([0.5, -2]), Float32Array.from([0.25, 1]));
    expect(out[0]).toEqual({ pcm: Int16Array.from([16383, 8191, -32767, 32767]), micPeak: 2 });
    b.push(Float32Array.from([0.1]), null);
    b.drain();
    expect(out[1]).toEqual({ pcm: Int16Array.from([3276, 0]), micPeak: expect.closeTo(0.1, 6), drained: true });
    b.drain();
    expect(out[2]).toEqual({ pcm: new Int16Array(0), micPeak: 0, drained: true });
  });

  it('the worklet text carries the batcher and registers the processor', () => {
    const src = pcmTapSource();
    expect(src).toContain("registerProcessor('vantor-pcm-tap'");
    // The text must run on its own: evaluating the batcher part gives a working function.
    const make = new Function(`${src.split('class VantorPcmTap')[0]}; return createPcmBatcher;`)() as typeof createPcmBatcher;
    const out: PcmBatch[] = [];
    make(2, 1, (x) => out.push(x)).push(Float32Array.from([1]), null);
    expect(out[0].pcm).toEqual(Int16Array.from([32767]));
  });
});

describe('upload dialog stages', () => {
  it.each([
    { status: null, upload: null, stage: 'upload', progress: 14 },
    { status: 'uploading', upload: 0, stage: 'upload', progress: 4 },
    { status: 'uploading', upload: 50, stage: 'upload', progress: 22 },
    { status: 'uploading', upload: 100, stage: 'upload', progress: 40 },
    { status: 'ready_for_transcription', upload: 100, stage: 'transcript', progress: 42 },
    { status: 'transcribing', upload: 100, stage: 'transcript', progress: 66 },
    { status: 'ready', upload: 100, stage: 'analysis', progress: 90 },
    { status: 'analysing', upload: null, stage: 'analysis', progress: 90 },
  ])('$status at $upload % → $stage, $progress', ({ status, upload, stage, progress }) => {
    expect(stageOf(status)).toBe(stage);
    expect(progressOf(status, upload)).toBeCloseTo(progress, 6);
  });

  it.each([
    { progress: 14, since: 0, left: 3 },
    { progress: 42, since: 60_000, left: 2 },
    { progress: 90, since: 299_000, left: 1 },
    { progress: 90, since: 300_001, left: null },
    { progress: 14, since: null, left: 3 },
  ])('$progress % after $since ms → $left', ({ progress, since, left }) => {
    expect(minutesLeft(progress, since)).toBe(left);
  });
});

describe('conversion outside the program', () => {
  afterEach(noDesktop);
  it('refuses in a browser', async () => {
    noDesktop();
    await expect(convertForUpload(new File(['x'], 'a.mp3', { type: 'audio/mpeg' }))).rejects.toThrow(FFMPEG_DESKTOP_ONLY);
  });
});
