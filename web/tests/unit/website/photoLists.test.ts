import { describe, expect, it, vi } from 'vitest';
import { APPROACH_MAX, suggestApproach } from '@/features/website/lib/approach';
import { pickPhotos, withUploaded } from '@/features/website/lib/photoList';
import { SignedPhotoCache } from '@/features/website/lib/photoStore';
import { type ImageCodec, preparePhoto } from '@/features/website/lib/preparePhoto';
import { SITE_URL_REFRESH_MS } from '@/features/website/lib/signedUrls';

const f = (type: string, name = 'x') => ({ type, name });

describe('pickPhotos', () => {
  it.each([
    ['all supported, room for all', [f('image/jpeg'), f('image/png'), f('image/webp')], 12, 3, false],
    ['a GIF and a HEIC are left out and flagged', [f('image/gif'), f('image/jpeg'), f('image/heic')], 12, 1, true],
    ['only the room left is taken', [f('image/jpeg', 'a'), f('image/jpeg', 'b'), f('image/jpeg', 'c')], 2, 2, false],
    ['a full list takes nothing', [f('image/png')], 0, 0, false],
    ['negative room (placeholders beyond the limit) takes nothing', [f('image/png')], -1, 0, false],
    ['a scan list of one takes the first supported file', [f('application/pdf'), f('image/png', 'p'), f('image/jpeg', 'j')], 1, 1, true],
  ])('%s', (_name, files, room, taken, wrongType) => {
    const pick = pickPhotos(files, room);
    expect(pick.take).toHaveLength(taken);
    expect(pick.wrongType).toBe(wrongType);
    expect(pick.take.every((x) => ['image/jpeg', 'image/png', 'image/webp'].includes(x.type))).toBe(true);
  });

  it('keeps the order the files were chosen in', () => {
    expect(pickPhotos([f('image/gif', 'g'), f('image/png', 'p'), f('image/jpeg', 'j')], 5).take.map((x) => x.name)).toEqual(['p', 'j']);
  });
});

describe('withUploaded', () => {
  it.each([
    ['appends in the chosen order', ['a'], ['b', 'c'], 12, ['a', 'b', 'c']],
    ['leaves failed uploads out', ['a'], [null, 'c', null], 12, ['a', 'c']],
    ['never grows beyond the limit', ['a', 'b'], ['c', 'd'], 3, ['a', 'b', 'c']],
    ['a path already listed is not doubled', ['a'], ['a', 'b'], 12, ['a', 'b']],
    ['a single-photo list keeps its one photo', [], ['s'], 1, ['s']],
  ])('%s', (_name, current, uploaded, max, expected) => {
    expect(withUploaded(current, uploaded, max)).toEqual(expected);
  });
});

const file = (bytes: number, type: string, name = 'shot.png') => new File([new Uint8Array(bytes)], name, { type });

function codec(width: number, height: number, outBytes: number | null): ImageCodec & { sizes: Array<[number, number, number]> } {
  const sizes: Array<[number, number, number]> = [];
  return {
    sizes,
    size: () => Promise.resolve({ width, height }),
    encode: (_f, w, h, q) => {
      sizes.push([w, h, q]);
      return Promise.resolve(outBytes === null ? null : new Blob([new Uint8Array(outBytes)], { type: 'image/jpeg' }));
    },
  };
}

describe('preparePhoto', () => {
  it('scales a large photo to 1,600 px on the longer side as a JPEG at 0.85 when that is smaller', async () => {
    const c = codec(4000, 3000, 200_000);
    const out = await preparePhoto(file(900_000, 'image/png', 'office.png'), c);
    expect(c.sizes).toEqual([[1600, 1200, 0.85]]);
    expect(out.type).toBe('image/jpeg');
    expect(out.name).toBe('office.jpg');
    expect(out.size).toBe(200_000);
  });

  it('keeps the original when the prepared file is not smaller', async () => {
    const original = file(100_000, 'image/webp');
    expect(await preparePhoto(original, codec(800, 600, 100_000))).toBe(original);
  });

  it('leaves small files alone and never asks the codec', async () => {
    const c = codec(10, 10, 1);
    const original = file(65_536, 'image/jpeg');
    expect(await preparePhoto(original, c)).toBe(original);
    expect(c.sizes).toEqual([]);
  });

  it('uploads the original when the image cannot be redrawn', async () => {
    const original = file(300_000, 'image/jpeg');
    const broken: ImageCodec = { size: () => Promise.reject(new Error('decode')), encode: () => Promise.resolve(null) };
    expect(await preparePhoto(original, broken)).toBe(original);
    expect(await preparePhoto(original, codec(2000, 2000, null))).toBe(original);
  });
});

describe('SignedPhotoCache', () => {
  it('signs a path once while the address is fresh, again once it is old', async () => {
    let now = 1_000_000;
    let n = 0;
    const sign = vi.fn((p: string) => Promise.resolve(`https://s/${p}?v=${(n += 1)}`));
    const cache = new SignedPhotoCache(sign, () => now);
    expect(await cache.url('u/a.jpg')).toBe('https://s/u/a.jpg?v=1');
    now += SITE_URL_REFRESH_MS;
    expect(await cache.url('u/a.jpg')).toBe('https://s/u/a.jpg?v=1');
    now += 1;
    expect(await cache.url('u/a.jpg')).toBe('https://s/u/a.jpg?v=2');
    expect(sign).toHaveBeenCalledTimes(2);
  });

  it('shares one signing among simultaneous asks and shows https values as they are', async () => {
    const sign = vi.fn((p: string) => Promise.resolve(`https://s/${p}`));
    const cache = new SignedPhotoCache(sign);
    const [a, b] = await Promise.all([cache.url('u/b.png'), cache.url('u/b.png')]);
    expect([a, b]).toEqual(['https://s/u/b.png', 'https://s/u/b.png']);
    expect(await cache.url('https://cdn.example/p.jpg')).toBe('https://cdn.example/p.jpg');
    expect(sign).toHaveBeenCalledTimes(1);
  });

  it('a failed renewal keeps the old address; a failed first signing gives null and is tried again', async () => {
    let now = 0;
    const answers: Array<string | null> = ['https://s/old', null, null, 'https://s/c'];
    const cache = new SignedPhotoCache(() => Promise.resolve(answers.shift() ?? null), () => now);
    expect(await cache.url('u/a.jpg')).toBe('https://s/old');
    now = SITE_URL_REFRESH_MS + 1;
    expect(await cache.url('u/a.jpg')).toBe('https://s/old');
    expect(await cache.url('u/c.jpg')).toBeNull();
    expect(await cache.url('u/c.jpg')).toBe('https://s/c');
  });
});

describe('suggestApproach', () => {
  const ex = { cbt: 'Thoughts and actions.', act: ' Room for feelings. ', dbt: '' };
  it.each([
    ['joins the known methods in order with spaces', ['act', 'cbt'], 'Room for feelings. Thoughts and actions.'],
    ['skips methods without a paragraph and repeats', ['zzz', 'cbt', 'cbt', 'dbt'], 'Thoughts and actions.'],
    ['gives nothing for unknown methods', ['zzz'], ''],
    ['does not read inherited names', ['constructor', 'toString'], ''],
  ])('%s', (_name, slugs, expected) => {
    expect(suggestApproach(slugs, ex)).toBe(expected);
  });

  it('is cut to the field length', () => {
    const long = { a: 'x'.repeat(3000), b: 'y'.repeat(3000) };
    const out = suggestApproach(['a', 'b'], long);
    expect(out).toHaveLength(APPROACH_MAX);
    expect(out.startsWith('x'.repeat(3000) + ' y')).toBe(true);
  });
});
