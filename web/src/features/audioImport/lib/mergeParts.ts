// A session recorded in several parts becomes one 16 kHz mono WAV: each part is decoded by FFmpeg in
// its worker, one at a time, and the PCM pieces are joined behind one header without one big copy.
import { wavBlob } from '@/features/browserRecording';
import { loadFfmpeg } from './ffmpegLoader';

export const MERGE_RATE = 16_000;

export async function mergeParts(parts: Blob[]): Promise<File> {
  const ffmpeg = await loadFfmpeg();
  // Each piece moves into a blob at once, so the page keeps no more than one part's samples.
  const pcm: Blob[] = [];
  let total = 0;
  for (const [i, part] of parts.entries()) {
    const ms = Date.now();
    const input = `part-${ms}-${i}`;
    const output = `part-${ms}-${i}.pcm`;
    try {
      await ffmpeg.writeFile(input, new Uint8Array(await part.arrayBuffer()));
      const code = await ffmpeg.exec(['-i', input, '-vn', '-ac', '1', '-ar', String(MERGE_RATE), '-f', 's16le', '-c:a', 'pcm_s16le', output]);
      if (code !== 0) throw new Error(`ffmpeg exited with code ${code}`);
      const data = await ffmpeg.readFile(output);
      if (typeof data === 'string') throw new Error('empty transcode output');
      pcm.push(new Blob([data as Uint8Array<ArrayBuffer>]));
      total += data.byteLength;
    } finally {
      await ffmpeg.deleteFile(input).catch(() => undefined);
      await ffmpeg.deleteFile(output).catch(() => undefined);
    }
  }
  if (total === 0) throw new Error('empty transcode output');
  return new File([wavBlob(pcm, total, MERGE_RATE, 1)], 'session.wav', { type: 'audio/wav' });
}
