// FFmpeg's WebAssembly core, loaded once per page from the export's own "/ffmpeg" folder into a worker.
import type { FFmpeg } from '@ffmpeg/ffmpeg';

const CORE_SCRIPT = '/ffmpeg/ffmpeg-core.js';
const CORE_MODULE = '/ffmpeg/ffmpeg-core.wasm';

let loading: Promise<FFmpeg> | null = null;

async function localObjectUrl(path: string, type: string): Promise<string> {
  const res = await fetch(path);
  if (!res.ok) throw new Error(`ffmpeg core missing: ${path} (${res.status})`);
  return URL.createObjectURL(new Blob([await res.arrayBuffer()], { type }));
}

async function load(): Promise<FFmpeg> {
  const { FFmpeg } = await import('@ffmpeg/ffmpeg');
  const coreURL = await localObjectUrl(CORE_SCRIPT, 'text/javascript');
  const wasmURL = await localObjectUrl(CORE_MODULE, 'application/wasm');
  const ffmpeg = new FFmpeg();
  try {
    await ffmpeg.load({ coreURL, wasmURL });
  } catch (e) {
    ffmpeg.terminate();
    throw e;
  } finally {
    // The worker holds the compiled module; the page's copies can go.
    URL.revokeObjectURL(coreURL);
    URL.revokeObjectURL(wasmURL);
  }
  return ffmpeg;
}

/** The page's FFmpeg; a failed load is forgotten so the next call tries again. */
export function loadFfmpeg(): Promise<FFmpeg> {
  if (!loading) {
    loading = load().catch((e: unknown) => {
      loading = null;
      throw e;
    });
  }
  return loading;
}
