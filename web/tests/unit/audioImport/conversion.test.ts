import { describe, expect, it } from 'vitest';
import { acceptedAudioType, storedAudioForm, withExtension } from '@/features/audioImport/lib/audioTypes';
import { channelFilter, ffmpegArgs, usableGains } from '@/features/audioImport/lib/ffmpegArgs';
import { analyseChannels, channelLevels, gainForLevels } from '@/features/audioImport/lib/loudness';

describe('FFmpeg argument lists', () => {
  const cases: { name: string; stereo: boolean; gains: number[]; want: string[] }[] = [
    {
      name: 'stereo with gains',
      stereo: true,
      gains: [11, 3.456],
      want: [
        '-i', 'in-1', '-vn', '-filter_complex',
        '[0:a]channelsplit=channel_layout=stereo[l][r];[l]volume=11.00dB,alimiter=level=disabled:limit=0.8913[lo];[r]volume=3.46dB,alimiter=level=disabled:limit=0.8913[ro];[lo][ro]join=inputs=2:channel_layout=stereo[out]',
        '-map', '[out]', '-ar', '16000', '-c:a', 'pcm_s16le', '-f', 'wav', 'out-1.wav',
      ],
    },
    {
      name: 'stereo without gains',
      stereo: true,
      gains: [],
      want: ['-i', 'in-1', '-vn', '-ac', '2', '-ar', '16000', '-c:a', 'pcm_s16le', '-f', 'wav', 'out-1.wav'],
    },
    {
      name: 'mono with a gain',
      stereo: false,
      gains: [11],
      want: ['-i', 'in-1', '-vn', '-ac', '1', '-af', 'volume=11.00dB,alimiter=level=disabled:limit=0.8913', '-ar', '16000', '-b:a', '64k', '-f', 'mp3', 'out-1.mp3'],
    },
    {
      name: 'mono without gain',
      stereo: false,
      gains: [],
      want: ['-i', 'in-1', '-vn', '-ac', '1', '-ar', '16000', '-b:a', '64k', '-f', 'mp3', 'out-1.mp3'],
    },
  ];
  it.each(cases)('$name', ({ stereo, gains, want }) => {
    expect(ffmpegArgs({ input: 'in-1', output: stereo ? 'out-1.wav' : 'out-1.mp3', stereo, gainsDb: gains })).toEqual(want);
  });

  it('writes the gain with two decimals', () => {
    expect(channelFilter(0.5)).toBe('volume=0.50dB,alimiter=level=disabled:limit=0.8913');
  });
});

describe('gains', () => {
  it.each([
    { rmsDb: -32, peakDb: -12, gain: 11 },
    { rmsDb: -40, peakDb: -30, gain: 20 },
    { rmsDb: -60, peakDb: -50, gain: 24 },
    { rmsDb: -10, peakDb: -0.5, gain: 0 },
    { rmsDb: -70, peakDb: -61, gain: 0 },
    { rmsDb: -Infinity, peakDb: -Infinity, gain: 0 },
  ])('rms $rmsDb dB, peak $peakDb dB → $gain dB', ({ rmsDb, peakDb, gain }) => {
    expect(gainForLevels({ rmsDb, peakDb })).toBeCloseTo(gain, 10);
  });

  it('measures a square wave at its level', () => {
    const a = 10 ** (-30 / 20);
    const samples = Float32Array.from({ length: 48_000 }, (_, i) => (i % 2 ? a : -a));
    const levels = channelLevels(samples);
    expect(levels.rmsDb).toBeCloseTo(-30, 5);
    expect(levels.peakDb).toBeCloseTo(-30, 5);
    // Raised to −20 dB RMS; the silent second channel keeps its level.
    expect(analyseChannels([samples, new Float32Array(10)])).toEqual({ channels: 2, gainsDb: [expect.closeTo(10, 5), 0] });
  });

  it.each([
    { name: 'one channel', analysis: { channels: 1, gainsDb: [11] }, want: [11] },
    { name: 'a gain of 0.4 dB is none', analysis: { channels: 1, gainsDb: [0.4] }, want: [] },
    { name: 'one small gain of two', analysis: { channels: 2, gainsDb: [0.4, 6] }, want: [0, 6] },
    { name: 'three channels take no gains', analysis: { channels: 3, gainsDb: [6, 6, 6] }, want: [] },
    { name: 'no analysis', analysis: null, want: [] },
  ])('$name', ({ analysis, want }) => {
    expect(usableGains(analysis)).toEqual(want);
  });
});

describe('accepted types', () => {
  it.each([
    { type: 'audio/mpeg', name: 'a.bin', want: 'audio/mpeg' },
    { type: ' Audio/X-WAV ', name: 'a', want: 'audio/x-wav' },
    { type: 'audio/aac', name: 'a.aac', want: 'audio/aac' },
    { type: '', name: 'SESSION.M4A', want: 'audio/x-m4a' },
    { type: '', name: 'talk.Mp3', want: 'audio/mpeg' },
    { type: 'application/octet-stream', name: 'x.wav', want: 'audio/wav' },
    { type: 'audio/ogg', name: 'VOICE.OGG', want: null },
    { type: '', name: 'notes.txt', want: null },
    { type: '', name: 'm4a', want: null },
  ])('$type / $name → $want', ({ type, name, want }) => {
    expect(acceptedAudioType({ type, name })).toBe(want);
  });

  it.each([
    ['audio/mpeg', { ext: 'mp3', type: 'audio/mpeg' }],
    ['audio/x-wav', { ext: 'wav', type: 'audio/wav' }],
    ['audio/wav', { ext: 'wav', type: 'audio/wav' }],
    ['audio/aac', { ext: 'm4a', type: 'audio/mp4' }],
    ['audio/x-m4a', { ext: 'm4a', type: 'audio/mp4' }],
    ['audio/ogg', null],
  ])('%s is stored as %o', (type, want) => {
    expect(storedAudioForm(type)).toEqual(want);
  });

  it('replaces the extension of the converted file', () => {
    expect(withExtension('Session 1.m4a', 'mp3')).toBe('Session 1.mp3');
    expect(withExtension('noext', 'wav')).toBe('noext.wav');
    expect(withExtension('.hidden', 'wav')).toBe('.hidden.wav');
  });
});
