// Photos are stored small: big or unusual pictures become a JPEG that fits 512 px, small usual ones
// go as they are, and unreadable ones are refused.
import { describe, expect, it, vi } from 'vitest';
import { fitWithin, preparePhoto, type PhotoCodec } from '@/lib/photo';

function codec(width: number, height: number, encoded: Blob | null = new Blob(['jpeg-bytes'], { type: 'image/jpeg' })) {
  const draw = vi.fn(async () => encoded);
  const close = vi.fn();
  const c: PhotoCodec = { decode: async () => ({ width, height, draw, close }) };
  return { c, draw, close };
}

const file = (type: string, bytes = 1000, name = 'portrait.png') => new File([new Uint8Array(bytes)], name, { type });

describe('fitWithin', () => {
  it.each([
    [2000, 1000, { width: 512, height: 256 }],
    [1000, 3000, { width: 171, height: 512 }],
    [512, 512, { width: 512, height: 512 }],
    [300, 200, { width: 300, height: 200 }],
    [10_000, 1, { width: 512, height: 1 }],
    [0, 100, { width: 0, height: 0 }],
    [Number.NaN, 100, { width: 0, height: 0 }],
  ])('%d x %d', (w, h, want) => expect(fitWithin(w, h)).toEqual(want));
});

describe('preparePhoto', () => {
  it('scales a big picture into a JPEG named after it', async () => {
    const { c, draw, close } = codec(4032, 3024);
    const r = await preparePhoto(file('image/png', 5_000_000, 'IMG.2041.png'), c);
    expect(draw).toHaveBeenCalledWith(512, 384);
    expect(close).toHaveBeenCalledTimes(1);
    if (!('file' in r)) throw new Error(r.error);
    expect([r.file.name, r.file.type, r.file.size]).toEqual(['IMG.2041.jpg', 'image/jpeg', 'jpeg-bytes'.length]);
  });

  it.each([
    ['a small PNG is kept', 'image/png', 200_000, 256, true],
    ['a small WebP is kept', 'image/webp', 20_000, 512, true],
    ['a small GIF is re-encoded', 'image/gif', 20_000, 256, false],
    ['a small picture of many bytes is re-encoded', 'image/jpeg', 900_000, 400, false],
    ['a picture one pixel too big is re-encoded', 'image/jpeg', 20_000, 513, false],
  ])('%s', async (_name, type, bytes, side, kept) => {
    const { c, draw } = codec(side, side);
    const original = file(type, bytes);
    const r = await preparePhoto(original, c);
    if (!('file' in r)) throw new Error(r.error);
    expect(r.file === original).toBe(kept);
    expect(draw).toHaveBeenCalledTimes(kept ? 0 : 1);
  });

  it.each([
    ['not a picture', file('application/pdf'), codec(100, 100).c, 'photo_not_image'],
    ['undecodable', file('image/heic'), { decode: async () => Promise.reject(new Error('bad')) } satisfies PhotoCodec, 'photo_unreadable'],
    ['no decoder at all', file('image/png'), { decode: async () => null } satisfies PhotoCodec, 'photo_unreadable'],
    ['zero-sized', file('image/png'), codec(0, 0).c, 'photo_unreadable'],
    ['the encoder gives nothing', file('image/bmp'), codec(100, 100, null).c, 'photo_encode_failed'],
    ['the encoder gives an empty picture', file('image/bmp'), codec(100, 100, new Blob([])).c, 'photo_encode_failed'],
  ])('%s is refused', async (_name, f, c, error) => {
    expect(await preparePhoto(f, c)).toEqual({ error });
  });
});
