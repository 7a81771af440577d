import { describe, expect, it } from 'vitest';
import {
  blurApplies,
  dragEdge,
  dragRect,
  firstThatFits,
  fitWithin,
  grabbedEdge,
  keepPrepared,
  minCropSide,
  needsPreparation,
  pixelBlock,
  wheelZoom,
} from '@/features/website/lib/imageMath';

describe('photo preparation', () => {
  it.each([
    [4000, 3000, { width: 1600, height: 1200 }],
    [900, 1800, { width: 800, height: 1600 }],
    [800, 600, { width: 800, height: 600 }],
  ])('fits %ix%i', (w, h, want) => {
    expect(fitWithin(w, h)).toEqual(want);
  });

  it.each([
    ['image/jpeg', 65_537, true],
    ['image/jpeg', 65_536, false],
    ['image/png', 2_000_000, true],
    ['image/gif', 2_000_000, false],
    ['image/svg+xml', 2_000_000, false],
  ])('%s of %i bytes is prepared: %s', (type, bytes, want) => {
    expect(needsPreparation(type, bytes)).toBe(want);
  });

  it('keeps the prepared file only when smaller', () => {
    expect([keepPrepared(100, 99), keepPrepared(100, 100)]).toEqual([true, false]);
  });

  it('takes the first quality whose data address fits', async () => {
    const tried: number[] = [];
    const sizes: Record<number, number> = { 0.86: 2_000_000, 0.74: 1_800_000, 0.62: 10 };
    const url = await firstThatFits(async (q) => {
      tried.push(q);
      return 'x'.repeat(sizes[q]);
    });
    expect(tried).toEqual([0.86, 0.74]);
    expect(url).toHaveLength(1_800_000);
    expect(await firstThatFits(async () => 'x'.repeat(1_800_001))).toBeNull();
  });
});

describe('screenshot editor', () => {
  it('blurs only rectangles of at least 6 × 6 px, kept inside the image', () => {
    expect(blurApplies(dragRect(10, 10, 16, 16, 100, 100))).toBe(true);
    expect(blurApplies(dragRect(10, 10, 15, 40, 100, 100))).toBe(false);
    expect(blurApplies(dragRect(40, 10, 10, 15, 100, 100))).toBe(false);
    expect(dragRect(90, 90, 120, -5, 100, 100)).toEqual({ x: 90, y: 0, width: 10, height: 90 });
    expect(blurApplies(dragRect(97, 10, 130, 40, 100, 100))).toBe(false);
  });

  it.each([
    [100, 100, 10],
    [1600, 900, 32],
    [524, 300, 10],
    [575, 300, 12],
  ])('pixelates a %ix%i image in blocks of %i', (w, h, want) => {
    expect(pixelBlock(w, h)).toBe(want);
  });

  it('keeps the crop frame inside the image and at least the minimum size', () => {
    expect(minCropSide(200, 1000)).toBe(24);
    expect(minCropSide(1600, 900)).toBe(72);
    const frame = { x: 100, y: 100, width: 400, height: 300 };
    expect(dragEdge(frame, 'left', 480, 1600, 900)).toEqual({ x: 428, y: 100, width: 72, height: 300 });
    expect(dragEdge(frame, 'left', -50, 1600, 900)).toEqual({ x: 0, y: 100, width: 500, height: 300 });
    expect(dragEdge(frame, 'right', 2000, 1600, 900)).toEqual({ ...frame, width: 1500 });
    expect(dragEdge(frame, 'bottom', 120, 1600, 900)).toEqual({ ...frame, height: 72 });
    expect(dragEdge(frame, 'top', 380, 1600, 900)).toEqual({ x: 100, y: 328, width: 400, height: 72 });
  });

  it('grabs the nearest edge within 28 px', () => {
    const frame = { x: 100, y: 100, width: 400, height: 300 };
    expect(grabbedEdge(frame, 75, 250)).toBe('left');
    expect(grabbedEdge(frame, 71, 250)).toBeNull();
    expect(grabbedEdge(frame, 300, 420)).toBe('bottom');
    expect(grabbedEdge(frame, 300, 250)).toBeNull();
    expect(grabbedEdge(frame, 75, 600)).toBeNull();
  });

  it('zooms between 1× and 4× by e^(−Δy/200)', () => {
    expect(wheelZoom(1, -200)).toBeCloseTo(Math.E);
    expect(wheelZoom(3, -400)).toBe(4);
    expect(wheelZoom(1.2, 400)).toBe(1);
  });
});
