import { describe, expect, it } from 'vitest';
import { readMp4Info, type RangeReader } from '@/features/audioImport/lib/mp4Header';

const MAC_EPOCH_OFFSET_S = 2_082_844_800;
const NOW = Date.UTC(2026, 0, 1);

function box(type: string, body: Uint8Array, large = false): Uint8Array {
  const head = large ? 16 : 8;
  const out = new Uint8Array(head + body.length);
  const v = new DataView(out.buffer);
  if (large) {
    v.setUint32(0, 1);
    v.setUint32(8, 0);
    v.setUint32(12, out.length);
  } else v.setUint32(0, out.length);
  for (let i = 0; i < 4; i += 1) out[4 + i] = type.charCodeAt(i);
  out.set(body, head);
  return out;
}

function mvhd(version: 0 | 1, createdS: number, timescale: number, duration: number): Uint8Array {
  const body = new Uint8Array(version === 1 ? 112 : 100);
  const v = new DataView(body.buffer);
  body[0] = version;
  if (version === 1) {
    v.setBigUint64(4, BigInt(createdS));
    v.setBigUint64(12, BigInt(createdS));
    v.setUint32(20, timescale);
    v.setBigUint64(24, BigInt(duration));
  } else {
    v.setUint32(4, createdS);
    v.setUint32(8, createdS);
    v.setUint32(12, timescale);
    v.setUint32(16, duration);
  }
  return box('mvhd', body);
}

const join = (...parts: Uint8Array[]) => {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
};

/** Serves ranges of the buffer and notes the largest read, so a whole-file read is seen. */
function reader(bytes: Uint8Array) {
  const reads: number[] = [];
  const read: RangeReader = async (offset, length) => {
    reads.push(length);
    return bytes.slice(offset, offset + length);
  };
  return { read, reads };
}

const created = Date.UTC(2024, 4, 6, 10, 30, 0);
const createdS = created / 1000 + MAC_EPOCH_OFFSET_S;
const ftyp = box('ftyp', new TextEncoder().encode('M4A \0\0\0\0isomM4A '));

describe('MP4 header', () => {
  it.each([
    { name: 'version 0, moov first', file: join(ftyp, box('moov', join(mvhd(0, createdS, 1000, 3_000_000), box('trak', new Uint8Array(64)))), box('mdat', new Uint8Array(4096))) },
    { name: 'version 1', file: join(ftyp, box('moov', mvhd(1, createdS, 48_000, 144_000_000)), box('mdat', new Uint8Array(100))) },
    { name: 'moov at the end after a large mdat', file: join(ftyp, box('mdat', new Uint8Array(200_000)), box('moov', join(box('udta', new Uint8Array(20)), mvhd(0, createdS, 600, 1_800_000)))) },
    { name: 'a 64-bit largesize box', file: join(ftyp, box('mdat', new Uint8Array(5000), true), box('moov', mvhd(1, createdS, 1000, 3_000_000), true)) },
  ])('$name: creation time and duration by small reads', async ({ file }) => {
    const { read, reads } = reader(file);
    const info = await readMp4Info(read, file.length, NOW);
    expect(info).toEqual({ createdMs: created, durationSeconds: 3000 });
    expect(Math.max(...reads)).toBeLessThan(64);
  });

  it.each([
    { name: 'before 1990', createdS: Date.UTC(1985, 0, 1) / 1000 + MAC_EPOCH_OFFSET_S },
    { name: 'in the future', createdS: Date.UTC(2030, 0, 1) / 1000 + MAC_EPOCH_OFFSET_S },
    { name: 'zero', createdS: 0 },
  ])('ignores a creation time $name', async ({ createdS: at }) => {
    const file = join(ftyp, box('moov', mvhd(0, at, 1000, 60_000)));
    expect(await readMp4Info(reader(file).read, file.length, NOW)).toEqual({ createdMs: null, durationSeconds: 60 });
  });

  it.each([
    { name: 'no moov', file: join(ftyp, box('mdat', new Uint8Array(10))) },
    { name: 'a box running past the end', file: (() => {
      const f = join(ftyp, box('moov', mvhd(0, createdS, 1000, 1000)));
      new DataView(f.buffer).setUint32(ftyp.length, 10_000);
      return f;
    })() },
    { name: 'not an MP4 at all', file: new TextEncoder().encode('ID3 this is an mp3 file, honestly') },
    { name: 'empty', file: new Uint8Array(0) },
  ])('$name gives nothing', async ({ file }) => {
    expect(await readMp4Info(reader(file).read, file.length, NOW)).toEqual({ createdMs: null, durationSeconds: null });
  });
});
