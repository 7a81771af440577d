// The review screenshot editor's image operations on RGBA pixels: each returns a new image, so the
// editor can keep earlier ones for Undo.
import { type Rect, UNDO_IMAGES, blurApplies, pixelBlock } from './imageMath';

export interface Pixels {
  width: number;
  height: number;
  /** RGBA, row by row. */
  data: Uint8ClampedArray;
}

/** The rectangle on whole pixels, inside the image. */
function snap(r: Rect, img: Pixels): { x0: number; y0: number; x1: number; y1: number } {
  const x0 = Math.max(0, Math.min(img.width, Math.round(r.x)));
  const y0 = Math.max(0, Math.min(img.height, Math.round(r.y)));
  const x1 = Math.max(x0, Math.min(img.width, Math.round(r.x + r.width)));
  const y1 = Math.max(y0, Math.min(img.height, Math.round(r.y + r.height)));
  return { x0, y0, x1, y1 };
}

/**
 * The region scaled down by the block size and drawn back without smoothing: each block of the
 * region (counted from its corner) takes the mean colour of its pixels. A region under 6 px either
 * way gives the image back unchanged (the same object).
 */
export function pixelate(img: Pixels, region: Rect): Pixels {
  if (!blurApplies(region)) return img;
  const { x0, y0, x1, y1 } = snap(region, img);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return img;
  const block = pixelBlock(img.width, img.height);
  const out = new Uint8ClampedArray(img.data);
  for (let by = y0; by < y1; by += block) {
    for (let bx = x0; bx < x1; bx += block) {
      const ex = Math.min(x1, bx + block);
      const ey = Math.min(y1, by + block);
      const sum = [0, 0, 0, 0];
      for (let y = by; y < ey; y++) {
        for (let x = bx; x < ex; x++) {
          const i = (y * img.width + x) * 4;
          for (let k = 0; k < 4; k++) sum[k] += img.data[i + k];
        }
      }
      const n = (ex - bx) * (ey - by);
      for (let y = by; y < ey; y++) {
        for (let x = bx; x < ex; x++) {
          const i = (y * img.width + x) * 4;
          for (let k = 0; k < 4; k++) out[i + k] = Math.round(sum[k] / n);
        }
      }
    }
  }
  return { width: img.width, height: img.height, data: out };
}

/** The square a touch brush covers around a point, in image pixels. */
export const TOUCH_BRUSH = 40;
export const brushRect = (x: number, y: number): Rect => ({ x: x - TOUCH_BRUSH / 2, y: y - TOUCH_BRUSH / 2, width: TOUCH_BRUSH, height: TOUCH_BRUSH });

/** The part of the image inside the frame; the image itself when the frame covers all of it. */
export function crop(img: Pixels, frame: Rect): Pixels {
  const { x0, y0, x1, y1 } = snap(frame, img);
  const width = x1 - x0;
  const height = y1 - y0;
  if ((width === img.width && height === img.height) || width === 0 || height === 0) return img;
  const out = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) out.set(img.data.subarray(((y0 + y) * img.width + x0) * 4, ((y0 + y) * img.width + x1) * 4), y * width * 4);
  return { width, height, data: out };
}

/** The image turned 90° clockwise: the top-left pixel ends at the top right. */
export function rotateClockwise(img: Pixels): Pixels {
  const width = img.height;
  const height = img.width;
  const out = new Uint8ClampedArray(img.data.length);
  for (let y = 0; y < img.height; y++) {
    for (let x = 0; x < img.width; x++) {
      const from = (y * img.width + x) * 4;
      const to = (x * width + (width - 1 - y)) * 4;
      out.set(img.data.subarray(from, from + 4), to);
    }
  }
  return { width, height, data: out };
}

/** Earlier images for Undo, newest last, at most 12 (the oldest are dropped). */
export function remember<T>(history: readonly T[], previous: T): T[] {
  return [...history, previous].slice(-UNDO_IMAGES);
}

/** The whole image as a crop frame. */
export const fullFrame = (img: { width: number; height: number }): Rect => ({ x: 0, y: 0, width: img.width, height: img.height });
