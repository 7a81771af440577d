// Loudness of a decoded file, per channel, and the gain that brings each channel to an even level.

/** Files longer than this are not analysed: decoding them whole costs too much memory. */
export const ANALYSIS_MAX_SECONDS = 819.2;
const POINTS_PER_CHANNEL = 2_000_000;
const TARGET_RMS_DB = -20;
const PEAK_CEILING_DB = -1;
const SILENT_PEAK_DB = -60;
const MAX_GAIN_DB = 24;

export interface LoudnessAnalysis {
  channels: number;
  gainsDb: number[];
}

export interface ChannelLevels {
  rmsDb: number;
  peakDb: number;
}

/** RMS and peak of one channel, sampled at most about two million points. */
export function channelLevels(samples: Float32Array): ChannelLevels {
  const step = Math.max(1, Math.floor(samples.length / POINTS_PER_CHANNEL));
  let sum = 0;
  let count = 0;
  let peak = 0;
  for (let i = 0; i < samples.length; i += step) {
    const v = samples[i];
    sum += v * v;
    count += 1;
    const m = Math.abs(v);
    if (m > peak) peak = m;
  }
  const rms = count > 0 ? Math.sqrt(sum / count) : 0;
  return { rmsDb: 20 * Math.log10(rms), peakDb: 20 * Math.log10(peak) };
}

/** The gain a channel gets: none for silence, else up to the target level without the peak passing −1 dB. */
export function gainForLevels({ rmsDb, peakDb }: ChannelLevels): number {
  if (!Number.isFinite(peakDb) || peakDb < SILENT_PEAK_DB) return 0;
  const g = Math.min(TARGET_RMS_DB - rmsDb, PEAK_CEILING_DB - peakDb);
  if (Number.isNaN(g)) return 0;
  return Math.min(MAX_GAIN_DB, Math.max(0, g));
}

export function analyseChannels(channels: Float32Array[]): LoudnessAnalysis {
  return { channels: channels.length, gainsDb: channels.map((c) => gainForLevels(channelLevels(c))) };
}
