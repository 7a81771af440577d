// Makes an imported file small and evenly loud before it is handed on: 16 kHz 16-bit WAV for stereo
// sources, 16 kHz mono MP3 at 64 kbit/s otherwise, each channel raised by its gain and limited.
import { isDesktop } from '@/desktop';
import { withExtension } from './audioTypes';
import { ffmpegArgs, usableGains } from './ffmpegArgs';
import { loadFfmpeg } from './ffmpegLoader';
import { ANALYSIS_MAX_SECONDS, analyseChannels, type LoudnessAnalysis } from './loudness';

export const FFMPEG_DESKTOP_ONLY = 'ffmpeg core is desktop-only';
/**
 * The conversion holds the file two to three times over in memory (page, worker, output). Larger
 * files are sent as chosen, the same road a failed conversion takes.
 */
export const CONVERT_MAX_BYTES = 512 * 1024 * 1024;
export const FILE_TOO_LARGE = 'file too large to convert';
const METADATA_TIMEOUT_MS = 5_000;

export interface ConversionResult {
  file: File;
  originalBytes: number;
  compressedBytes: number;
  channels: 1 | 2;
  mimeType: 'audio/wav' | 'audio/mpeg';
  appliedGainsDb: number[];
}

/** The file's duration in seconds from its metadata, or null when unknown. */
function durationOf(file: Blob): Promise<number | null> {
  return new Promise((resolve) => {
    const audio = document.createElement('audio');
    const url = URL.createObjectURL(file);
    let done = false;
    const finish = (v: number | null) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      audio.removeAttribute('src');
      audio.load();
      URL.revokeObjectURL(url);
      resolve(v !== null && Number.isFinite(v) && v > 0 ? v : null);
    };
    const timer = setTimeout(() => finish(null), METADATA_TIMEOUT_MS);
    audio.preload = 'metadata';
    audio.onloadedmetadata = () => finish(audio.duration);
    audio.onerror = () => finish(null);
    audio.src = url;
  });
}

async function analyse(file: Blob, bytes: Uint8Array): Promise<LoudnessAnalysis | null> {
  const seconds = await durationOf(file);
  if (seconds === null || seconds > ANALYSIS_MAX_SECONDS) return null;
  try {
    const ctx = new OfflineAudioContext(1, 1, 48_000);
    // decodeAudioData detaches what it is given; FFmpeg still needs the bytes.
    const decoded = await ctx.decodeAudioData(bytes.slice().buffer);
    const channels = Array.from({ length: decoded.numberOfChannels }, (_, i) => decoded.getChannelData(i));
    return analyseChannels(channels);
  } catch {
    return null;
  }
}

export async function convertForUpload(file: File, onProgress?: (fraction: number) => void): Promise<ConversionResult> {
  if (!isDesktop()) throw new Error(FFMPEG_DESKTOP_ONLY);
  if (file.size > CONVERT_MAX_BYTES) throw new Error(FILE_TOO_LARGE);
  const bytes = new Uint8Array(await file.arrayBuffer());
  const analysis = await analyse(file, bytes);
  const stereo = (analysis?.channels ?? 0) >= 2;
  const gainsDb = usableGains(analysis);
  const ffmpeg = await loadFfmpeg();
  const ms = Date.now();
  const input = `in-${ms}`;
  const output = stereo ? `out-${ms}.wav` : `out-${ms}.mp3`;
  const progress = ({ progress: p }: { progress: number }) => onProgress?.(Math.min(1, Math.max(0, p)));
  ffmpeg.on('progress', progress);
  try {
    await ffmpeg.writeFile(input, bytes);
    const code = await ffmpeg.exec(ffmpegArgs({ input, output, stereo, gainsDb }));
    if (code !== 0) throw new Error(`ffmpeg exited with code ${code}`);
    const data = await ffmpeg.readFile(output);
    if (typeof data === 'string' || data.byteLength === 0) throw new Error('empty transcode output');
    const mimeType = stereo ? 'audio/wav' : 'audio/mpeg';
    const out = new File([data as Uint8Array<ArrayBuffer>], withExtension(file.name, stereo ? 'wav' : 'mp3'), { type: mimeType });
    return {
      file: out,
      originalBytes: file.size,
      compressedBytes: out.size,
      channels: stereo ? 2 : 1,
      mimeType,
      appliedGainsDb: gainsDb,
    };
  } finally {
    ffmpeg.off('progress', progress);
    await ffmpeg.deleteFile(input).catch(() => undefined);
    await ffmpeg.deleteFile(output).catch(() => undefined);
  }
}
