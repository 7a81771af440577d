import { describe, expect, it } from 'vitest';
import { type Pixels, brushRect, crop, pixelate, remember, rotateClockwise } from '@/features/website/lib/screenshotEdit';

/** An image whose pixel (x, y) is [x, y, x + y, 255], so every pixel differs from its neighbours. */
function gradient(width: number, height: number): Pixels {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) data.set([x, y, x + y, 255], (y * width + x) * 4);
  return { width, height, data };
}
const at = (img: Pixels, x: number, y: number) => Array.from(img.data.subarray((y * img.width + x) * 4, (y * img.width + x) * 4 + 4));

describe('screenshot pixelation', () => {
  it('fills each 10 px block of the region with its mean colour and leaves the rest alone', () => {
    const img = gradient(100, 60);
    const out = pixelate(img, { x: 20, y: 10, width: 20, height: 15 });
    // Block x 20..29, y 10..19: means 24.5 → 25 (rounded), 14.5 → 15, 39 (x + y mean).
    expect(at(out, 20, 10)).toEqual([25, 15, 39, 255]);
    expect(at(out, 29, 19)).toEqual([25, 15, 39, 255]);
    // The last row of blocks is cut by the region: y 20..24, mean 22.
    expect(at(out, 35, 24)).toEqual([35, 22, 57, 255]);
    // Outside the region, unchanged; the source image is not touched.
    expect(at(out, 19, 10)).toEqual([19, 10, 29, 255]);
    expect(at(out, 20, 25)).toEqual([20, 25, 45, 255]);
    expect(at(img, 20, 10)).toEqual([20, 10, 30, 255]);
  });

  it('uses blocks of the longer side / 50 on large images', () => {
    const img = gradient(1000, 40);
    const out = pixelate(img, { x: 0, y: 0, width: 40, height: 20 });
    // Block 20 px: x 0..19 share one colour, x 20 starts the next.
    expect(at(out, 0, 0)).toEqual(at(out, 19, 19));
    expect(at(out, 20, 0)).not.toEqual(at(out, 19, 0));
  });

  it.each([
    [5, 30],
    [30, 5],
    [5.4, 100],
  ])('does not blur a %s x %s rectangle', (width, height) => {
    const img = gradient(60, 60);
    expect(pixelate(img, { x: 10, y: 10, width, height })).toBe(img);
  });

  it('keeps a region running past the edge inside the image', () => {
    const img = gradient(30, 30);
    const out = pixelate(img, { x: 25, y: 25, width: 40, height: 40 });
    expect(out.data.length).toBe(img.data.length);
    expect(at(out, 29, 29)).toEqual(at(out, 25, 25));
  });

  it('centres the touch brush on the finger', () => {
    expect(brushRect(100, 50)).toEqual({ x: 80, y: 30, width: 40, height: 40 });
  });
});

describe('screenshot crop and rotation', () => {
  it('crops to the frame on whole pixels', () => {
    const out = crop(gradient(50, 40), { x: 10.2, y: 5, width: 20, height: 8.6 });
    expect([out.width, out.height]).toEqual([20, 9]);
    expect(at(out, 0, 0)).toEqual([10, 5, 15, 255]);
    expect(at(out, 19, 8)).toEqual([29, 13, 42, 255]);
  });

  it('gives the image back for a frame covering all of it', () => {
    const img = gradient(20, 10);
    expect(crop(img, { x: 0, y: 0, width: 20, height: 10 })).toBe(img);
  });

  it('turns clockwise: the top-left corner goes to the top right, four turns give the original', () => {
    const img = gradient(3, 2);
    const once = rotateClockwise(img);
    expect([once.width, once.height]).toEqual([2, 3]);
    expect(at(once, 1, 0)).toEqual(at(img, 0, 0));
    expect(at(once, 0, 0)).toEqual(at(img, 0, 1));
    expect(at(once, 0, 2)).toEqual(at(img, 2, 1));
    const back = rotateClockwise(rotateClockwise(rotateClockwise(once)));
    expect([back.width, back.height]).toEqual([3, 2]);
    expect(Array.from(back.data)).toEqual(Array.from(img.data));
  });
});

describe('undo history', () => {
  it('keeps the newest 12 earlier images', () => {
    let h: number[] = [];
    for (let i = 1; i <= 14; i++) h = remember(h, i);
    expect(h).toEqual([3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14]);
  });
});
