import { describe, expect, it } from 'vitest';
import { nearestHue, photoHue } from '@/features/website/lib/photoHue';

const N = 48 * 48;
/** RGBA pixels: `parts` gives [count, [r, g, b]] runs, the rest filled with the last colour. */
function pixels(parts: [number, [number, number, number]][]): Uint8ClampedArray {
  const out = new Uint8ClampedArray(N * 4);
  let i = 0;
  for (const [count, [r, g, b]] of parts)
    for (let k = 0; k < count && i < N; k += 1, i += 1) out.set([r, g, b, 255], i * 4);
  return out;
}

describe('photoHue', () => {
  it.each([
    ['grey', [[N, [128, 128, 128]]], 'neutral'],
    ['saturated red', [[N, [220, 30, 30]]], 'red'],
    ['blue', [[N, [40, 80, 220]]], 'blue'],
    ['green', [[N, [40, 170, 60]]], 'green'],
    ['under 5% coloured', [[Math.floor(N * 0.04), [220, 30, 30]], [N, [128, 128, 128]]], 'neutral'],
    ['just over 5% coloured', [[Math.ceil(N * 0.06), [220, 30, 30]], [N, [128, 128, 128]]], 'red'],
    ['colour too dark to count', [[N, [40, 0, 0]]], 'neutral'],
    ['near white', [[N, [255, 250, 250]]], 'neutral'],
    ['mostly blue with a little red', [[N / 4, [220, 30, 30]], [N, [40, 80, 220]]], 'blue'],
  ] as const)('%s → %s', (_name, parts, want) => {
    expect(photoHue(pixels(parts.map(([n, c]) => [n, [...c]])))).toBe(want);
  });

  it('is neutral for an empty image', () => {
    expect(photoHue(new Uint8ClampedArray(0))).toBe('neutral');
  });

  it.each([
    [15, 'red'],
    [355, 'rose'],
    [0, 'rose'],
    [265, 'blue'],
    [185, 'mint'],
    [55, 'clay'],
    [95, 'olive'],
  ] as const)('picks the nearest coloured hue around the circle for %i°', (angle, want) => {
    expect(nearestHue(angle)).toBe(want);
  });
});
