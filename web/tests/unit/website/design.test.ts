import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { followPhoto, offersPhotoSwatch, pickOf, pushUndo, randomPalette, randomStyle, withPalette } from '@/features/website/lib/design';
import { normaliseTheme } from '@/features/website/lib/document';
import { parsePalette } from '@/features/website/lib/palettes';

describe('design picks', () => {
  it('never picks the current palette or style at random, whatever the random value', () => {
    fc.assert(
      fc.property(fc.constantFrom('paper-neutral-1', 'night-rose-3', 'photo-color-teal-2'), fc.double({ min: 0, max: 1, maxExcluded: true, noNaN: true }), (id, r) => {
        const current = parsePalette(id);
        if (!current) throw new Error(id);
        const next = randomPalette(current, () => r);
        expect([next.character, next.hue, next.count]).not.toEqual([current.character, current.hue, current.count]);
        expect(next.fromPhoto).toBe(false);
        const style = randomStyle({ font: 'hand', shape: 'sharp' }, () => r);
        expect(style).not.toEqual({ font: 'hand', shape: 'sharp' });
      }),
    );
  });

  it('reaches both ends of the list of other palettes', () => {
    const current = { character: 'paper', hue: 'neutral', count: 1, fromPhoto: false } as const;
    expect(randomPalette(current, () => 0)).toMatchObject({ character: 'paper', hue: 'neutral', count: 2 });
    expect(randomPalette(current, () => 0.999999)).toMatchObject({ character: 'night', hue: 'rose', count: 3 });
  });

  it('switches light and dark with the character', () => {
    const theme = normaliseTheme({ palette: 'paper-red-1', style: { font: 'geo', shape: 'soft' } });
    const dark = withPalette(theme, { ...pickOf(theme), character: 'deep' });
    expect(dark).toEqual({ palette: 'deep-red-1', mode: 'dark', style: { font: 'geo', shape: 'soft' } });
  });

  it('keeps at most ten undo steps, newest first', () => {
    let list: number[] = [];
    for (let i = 1; i <= 12; i += 1) list = pushUndo(list, i);
    expect(list).toEqual([12, 11, 10, 9, 8, 7, 6, 5, 4, 3]);
  });

  it('moves only a photo-based palette to the photo hue', () => {
    expect(followPhoto(normaliseTheme({ palette: 'photo-pastel-neutral-2' }), 'teal')).toEqual({ palette: 'photo-pastel-teal-2', mode: 'light' });
    expect(followPhoto(normaliseTheme({ palette: 'photo-pastel-teal-2' }), 'teal')).toBeNull();
    expect(followPhoto(normaliseTheme({ palette: 'pastel-neutral-2' }), 'teal')).toBeNull();
    expect([offersPhotoSwatch(false, pickOf(normaliseTheme({ palette: 'photo-paper-red-1' }))), offersPhotoSwatch(false, pickOf(normaliseTheme({ palette: 'paper-red-1' })))]).toEqual([true, false]);
  });
});
