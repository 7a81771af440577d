// The hue of the therapist's photo, for palettes that follow the photo.
import { rgbToOklch } from './color';
import { HUE_ANGLES, type Hue } from './palettes';

/** The side of the square the photo is drawn at before counting. */
export const HUE_SAMPLE_SIZE = 48;
const BINS = 36;
const MIN_SHARE = 0.05;

/**
 * The photo's hue from RGBA pixels: dark, very light and grey pixels are skipped; the rest weigh
 * chroma² into 10° bins; under 5% coloured pixels is "neutral", else the coloured hue nearest the
 * heaviest bin's centre.
 */
export function photoHue(rgba: ArrayLike<number>): Hue {
  const pixels = Math.floor(rgba.length / 4);
  if (pixels === 0) return 'neutral';
  const bins = new Array<number>(BINS).fill(0);
  let counted = 0;
  for (let i = 0; i < pixels; i += 1) {
    const { l, c, h } = rgbToOklch(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
    if (l < 0.2 || l > 0.95 || c < 0.03) continue;
    bins[Math.floor(h / 10) % BINS] += c * c;
    counted += 1;
  }
  if (counted < MIN_SHARE * pixels) return 'neutral';
  let heaviest = 0;
  bins.forEach((w, i) => {
    if (w > bins[heaviest]) heaviest = i;
  });
  return nearestHue(10 * heaviest + 5);
}

const circular = (a: number, b: number) => {
  const d = Math.abs(a - b) % 360;
  return Math.min(d, 360 - d);
};

/** The coloured hue (never neutral) nearest an angle around the circle. */
export function nearestHue(angle: number): Hue {
  let best: Hue = 'red';
  for (const hue of Object.keys(HUE_ANGLES) as Hue[]) {
    if (hue === 'neutral') continue;
    if (circular(HUE_ANGLES[hue], angle) < circular(HUE_ANGLES[best], angle)) best = hue;
  }
  return best;
}
