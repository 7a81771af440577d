// Creation time and duration from an MP4 file's "moov"/"mvhd" boxes, read by ranges: a recording of
// hours is never loaded whole, and "moov" may sit at the end of the file.

export type RangeReader = (offset: number, length: number) => Promise<Uint8Array>;

export interface Mp4Info {
  /** Unix ms, or null when absent, before 1990 or in the future. */
  createdMs: number | null;
  durationSeconds: number | null;
}

const MAC_EPOCH_OFFSET_S = 2_082_844_800;
const EARLIEST_MS = Date.UTC(1990, 0, 1);
const HEADER = 16;
const MAX_BOXES = 10_000;

function u32(b: Uint8Array, at: number): number {
  return ((b[at] << 24) >>> 0) + (b[at + 1] << 16) + (b[at + 2] << 8) + b[at + 3];
}
function u64(b: Uint8Array, at: number): number {
  return u32(b, at) * 2 ** 32 + u32(b, at + 4);
}
function typeOf(b: Uint8Array, at: number): string {
  return String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3]);
}

interface Box {
  type: string;
  start: number;
  headerSize: number;
  size: number;
}

async function boxAt(read: RangeReader, at: number, end: number): Promise<Box | null> {
  if (end - at < 8) return null;
  const h = await read(at, Math.min(HEADER, end - at));
  if (h.length < 8) return null;
  let size = u32(h, 0);
  let headerSize = 8;
  if (size === 1) {
    if (h.length < 16) return null;
    size = u64(h, 8);
    headerSize = 16;
  } else if (size === 0) size = end - at;
  if (size < headerSize || at + size > end) return null;
  return { type: typeOf(h, 4), start: at, headerSize, size };
}

async function findBox(read: RangeReader, from: number, end: number, type: string): Promise<Box | null> {
  let at = from;
  for (let i = 0; i < MAX_BOXES && at < end; i += 1) {
    const box = await boxAt(read, at, end);
    if (!box) return null;
    if (box.type === type) return box;
    at += box.size;
  }
  return null;
}

/** Reads "mvhd" version 0 (32-bit times) or 1 (64-bit). */
export function parseMvhd(body: Uint8Array, nowMs: number): Mp4Info {
  const version = body[0];
  let created: number;
  let timescale: number;
  let duration: number;
  if (version === 1) {
    if (body.length < 32) return { createdMs: null, durationSeconds: null };
    created = u64(body, 4);
    timescale = u32(body, 20);
    duration = u64(body, 24);
  } else {
    if (body.length < 20) return { createdMs: null, durationSeconds: null };
    created = u32(body, 4);
    timescale = u32(body, 12);
    duration = u32(body, 16);
  }
  const ms = (created - MAC_EPOCH_OFFSET_S) * 1000;
  return {
    createdMs: created > 0 && ms >= EARLIEST_MS && ms <= nowMs ? ms : null,
    durationSeconds: timescale > 0 && duration > 0 && duration < 2 ** 52 ? duration / timescale : null,
  };
}

export async function readMp4Info(read: RangeReader, size: number, nowMs = Date.now()): Promise<Mp4Info> {
  const none = { createdMs: null, durationSeconds: null };
  try {
    const moov = await findBox(read, 0, size, 'moov');
    if (!moov) return none;
    const mvhd = await findBox(read, moov.start + moov.headerSize, moov.start + moov.size, 'mvhd');
    if (!mvhd) return none;
    const body = await read(mvhd.start + mvhd.headerSize, Math.min(mvhd.size - mvhd.headerSize, 36));
    return parseMvhd(body, nowMs);
  } catch {
    return none;
  }
}

export function fileRangeReader(file: Blob): RangeReader {
  return async (offset, length) => new Uint8Array(await file.slice(offset, offset + length).arrayBuffer());
}
