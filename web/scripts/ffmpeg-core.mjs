// FFmpeg's WebAssembly core is served from the export itself ("/ffmpeg/…"), never from elsewhere:
// each page build copies it from the installed @ffmpeg/core package into public/ffmpeg.
import { copyFileSync, existsSync, mkdirSync, statSync } from 'node:fs';
import path from 'node:path';

const FILES = ['ffmpeg-core.js', 'ffmpeg-core.wasm'];

export function placeFfmpegCore(webDir) {
  const from = path.join(webDir, 'node_modules', '@ffmpeg', 'core', 'dist', 'esm');
  const to = path.join(webDir, 'public', 'ffmpeg');
  mkdirSync(to, { recursive: true });
  for (const name of FILES) {
    const src = path.join(from, name);
    const dst = path.join(to, name);
    const same = existsSync(dst) && statSync(dst).size === statSync(src).size && statSync(dst).mtimeMs >= statSync(src).mtimeMs;
    if (!same) copyFileSync(src, dst);
  }
}
