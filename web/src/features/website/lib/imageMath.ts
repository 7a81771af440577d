// Sizes and rules of photo preparation and of the review screenshot editor.

export const MAX_SIDE = 1600;

/** The size an image is drawn at so its longer side is at most `max` (never enlarged). */
export function fitWithin(width: number, height: number, max = MAX_SIDE): { width: number; height: number } {
  const scale = Math.min(1, max / Math.max(width, height, 1));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** Whether an upload is scaled and re-encoded before it goes up: larger than 64 KiB and not GIF or SVG. */
export const needsPreparation = (type: string, bytes: number) => bytes > 65_536 && type !== 'image/gif' && type !== 'image/svg+xml';
export const PREPARED_QUALITY = 0.85;

/** The prepared file replaces the original only when it is smaller. */
export const keepPrepared = (originalBytes: number, preparedBytes: number) => preparedBytes < originalBytes;

/** Qualities tried for the wizard's photo, in order, and the largest data address accepted. */
export const PHOTO_LADDER = [0.86, 0.74, 0.62] as const;
export const PHOTO_DATA_URL_MAX = 1_800_000;

/** The first encoding that fits; null when none does. */
export async function firstThatFits(encode: (quality: number) => Promise<string>): Promise<string | null> {
  for (const q of PHOTO_LADDER) {
    const url = await encode(q);
    if (url.length <= PHOTO_DATA_URL_MAX) return url;
  }
  return null;
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The rectangle between two drag points, kept inside the image. */
export function dragRect(ax: number, ay: number, bx: number, by: number, imageWidth: number, imageHeight: number): Rect {
  const clampX = (v: number) => Math.min(imageWidth, Math.max(0, v));
  const clampY = (v: number) => Math.min(imageHeight, Math.max(0, v));
  const x0 = clampX(Math.min(ax, bx));
  const x1 = clampX(Math.max(ax, bx));
  const y0 = clampY(Math.min(ay, by));
  const y1 = clampY(Math.max(ay, by));
  return { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
}

export const MIN_BLUR_SIDE = 6;
/** A blur rectangle smaller than 6 px either way is not applied. */
export const blurApplies = (r: Rect) => r.width >= MIN_BLUR_SIDE && r.height >= MIN_BLUR_SIDE;

/** The pixel block size of the blur: max(10, round(longer side / 50)). */
export const pixelBlock = (imageWidth: number, imageHeight: number) => Math.max(10, Math.round(Math.max(imageWidth, imageHeight) / 50));

/** The smallest crop side: 24 px or 8% of the shorter image side, whichever is larger. */
export const minCropSide = (imageWidth: number, imageHeight: number) => Math.max(24, 0.08 * Math.min(imageWidth, imageHeight));
export const EDGE_GRAB = 28;

export type Edge = 'left' | 'right' | 'top' | 'bottom';

/** The crop frame after dragging one edge to `to`, kept inside the image and at least the minimum size. */
export function dragEdge(frame: Rect, edge: Edge, to: number, imageWidth: number, imageHeight: number): Rect {
  const min = minCropSide(imageWidth, imageHeight);
  const right = frame.x + frame.width;
  const bottom = frame.y + frame.height;
  switch (edge) {
    case 'left': {
      const x = Math.min(Math.max(0, to), right - min);
      return { ...frame, x, width: right - x };
    }
    case 'right':
      return { ...frame, width: Math.max(min, Math.min(imageWidth, to) - frame.x) };
    case 'top': {
      const y = Math.min(Math.max(0, to), bottom - min);
      return { ...frame, y, height: bottom - y };
    }
    case 'bottom':
      return { ...frame, height: Math.max(min, Math.min(imageHeight, to) - frame.y) };
  }
}

/** Which edge a pointer grabs (within 28 px of it, inside the frame's span), or null. */
export function grabbedEdge(frame: Rect, px: number, py: number): Edge | null {
  const inX = px >= frame.x - EDGE_GRAB && px <= frame.x + frame.width + EDGE_GRAB;
  const inY = py >= frame.y - EDGE_GRAB && py <= frame.y + frame.height + EDGE_GRAB;
  const candidates: [Edge, number][] = [];
  if (inY) candidates.push(['left', Math.abs(px - frame.x)], ['right', Math.abs(px - (frame.x + frame.width))]);
  if (inX) candidates.push(['top', Math.abs(py - frame.y)], ['bottom', Math.abs(py - (frame.y + frame.height))]);
  const near = candidates.filter(([, d]) => d <= EDGE_GRAB).sort((a, b) => a[1] - b[1]);
  return near.length > 0 ? near[0][0] : null;
}

export const MIN_ZOOM = 1;
export const MAX_ZOOM = 4;
export const clampZoom = (z: number) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, z));
/** Zoom after a Ctrl+wheel step of `deltaY`. */
export const wheelZoom = (zoom: number, deltaY: number) => clampZoom(zoom * Math.exp(-deltaY / 200));

export const UNDO_IMAGES = 12;
