// The creation time in an MP4/QuickTime movie header, read box by box with ranged reads.

const MAC_EPOCH_OFFSET_S = 2_082_844_800; // 1904-01-01 to 1970-01-01
export const MAX_TOP_BOXES = 8192;
const MIN_YEAR_MS = Date.UTC(1990, 0, 1);

async function bytes(blob: Blob, start: number, end: number): Promise<DataView> {
  return new DataView(await blob.slice(start, end).arrayBuffer());
}

interface Box {
  type: string;
  start: number;
  header: number;
  end: number;
}

/** The box at `offset` within [offset, limit), or null when its size is impossible. */
async function readBox(blob: Blob, offset: number, limit: number): Promise<Box | null> {
  if (offset + 8 > limit) return null;
  const h = await bytes(blob, offset, Math.min(offset + 16, limit));
  if (h.byteLength < 8) return null;
  let size = h.getUint32(0);
  const type = String.fromCharCode(h.getUint8(4), h.getUint8(5), h.getUint8(6), h.getUint8(7));
  let header = 8;
  if (size === 1) {
    if (h.byteLength < 16) return null;
    size = Number(h.getBigUint64(8));
    header = 16;
  } else if (size === 0) {
    size = limit - offset;
  }
  if (size < header || size < 8 || offset + size > limit) return null;
  return { type, start: offset, header, end: offset + size };
}

async function findChild(blob: Blob, from: number, to: number, type: string, maxBoxes: number): Promise<Box | null> {
  let offset = from;
  for (let n = 0; n < maxBoxes && offset < to; n += 1) {
    const box = await readBox(blob, offset, to);
    if (!box) return null;
    if (box.type === type) return box;
    offset = box.end;
  }
  return null;
}

/** The movie's creation time in ms since 1970, or null when there is no readable movie header. */
export async function movieCreationTime(blob: Blob): Promise<number | null> {
  try {
    const moov = await findChild(blob, 0, blob.size, 'moov', MAX_TOP_BOXES);
    if (!moov) return null;
    const mvhd = await findChild(blob, moov.start + moov.header, moov.end, 'mvhd', MAX_TOP_BOXES);
    if (!mvhd) return null;
    const body = await bytes(blob, mvhd.start + mvhd.header, Math.min(mvhd.end, mvhd.start + mvhd.header + 12));
    if (body.byteLength < 8) return null;
    const version = body.getUint8(0);
    let seconds: number;
    if (version === 1) {
      if (body.byteLength < 12) return null;
      seconds = Number(body.getBigUint64(4));
    } else seconds = body.getUint32(4);
    return (seconds - MAC_EPOCH_OFFSET_S) * 1000;
  } catch {
    return null;
  }
}

export function validDate(ms: number | null, now: number): boolean {
  return ms !== null && Number.isFinite(ms) && ms >= MIN_YEAR_MS && ms <= now;
}

const MOVIE_NAME = /\.(mp4|m4a|m4v|mov|qt)$/i;
const MOVIE_MIME = /mp4|quicktime|m4a/i;

/** The day a recording was made: its movie header, else its file time, else now. */
export async function sessionDateOf(file: File, now: number = Date.now()): Promise<number> {
  if (MOVIE_NAME.test(file.name) || MOVIE_MIME.test(file.type)) {
    const created = await movieCreationTime(file);
    if (validDate(created, now)) return created as number;
  }
  return validDate(file.lastModified, now) ? file.lastModified : now;
}
