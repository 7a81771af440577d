// The argument lists handed to FFmpeg for the three output shapes.

export const LIMIT = '0.8913';
const SMALLEST_GAIN_DB = 0.5;

/** The gains actually applied: only for one or two channels, small ones dropped, none when all are 0. */
export function usableGains(analysis: { channels: number; gainsDb: number[] } | null): number[] {
  if (!analysis || analysis.channels < 1 || analysis.channels > 2) return [];
  const gains = analysis.gainsDb.map((g) => (g < SMALLEST_GAIN_DB ? 0 : g));
  return gains.some((g) => g > 0) ? gains : [];
}

/** Volume change then a limiter at 0.8913 of full scale with its automatic level correction off. */
export function channelFilter(gainDb: number): string {
  return `volume=${gainDb.toFixed(2)}dB,alimiter=level=disabled:limit=${LIMIT}`;
}

export interface ArgsInput {
  input: string;
  output: string;
  stereo: boolean;
  gainsDb: number[];
}

export function ffmpegArgs({ input, output, stereo, gainsDb }: ArgsInput): string[] {
  if (stereo && gainsDb.length > 0) {
    const left = channelFilter(gainsDb[0] ?? 0);
    const right = channelFilter(gainsDb[1] ?? gainsDb[0] ?? 0);
    const graph = `[0:a]channelsplit=channel_layout=stereo[l][r];[l]${left}[lo];[r]${right}[ro];[lo][ro]join=inputs=2:channel_layout=stereo[out]`;
    return ['-i', input, '-vn', '-filter_complex', graph, '-map', '[out]', '-ar', '16000', '-c:a', 'pcm_s16le', '-f', 'wav', output];
  }
  if (stereo) return ['-i', input, '-vn', '-ac', '2', '-ar', '16000', '-c:a', 'pcm_s16le', '-f', 'wav', output];
  const filter = gainsDb.length > 0 ? ['-af', channelFilter(gainsDb[0])] : [];
  return ['-i', input, '-vn', '-ac', '1', ...filter, '-ar', '16000', '-b:a', '64k', '-f', 'mp3', output];
}
