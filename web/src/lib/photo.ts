// Photos of clients and of the therapist are stored small: a chosen or downloaded picture is
// scaled to fit a square of PHOTO_MAX_SIDE and written as JPEG, unless it already is a small
// JPEG, PNG or WebP within that size.

export const PHOTO_MAX_SIDE = 512;
/** A stored photo that is already this small and of a kept type is uploaded as it is. */
export const PHOTO_KEEP_BYTES = 300_000;
export const PHOTO_QUALITY = 0.86;
const KEPT_TYPES = ['image/jpeg', 'image/png', 'image/webp'];

export type PhotoError = 'photo_not_image' | 'photo_unreadable' | 'photo_encode_failed';

export interface PhotoCodec {
  /** The picture's pixel size and a way to draw it scaled; null when it cannot be read. */
  decode: (file: Blob) => Promise<{ width: number; height: number; draw: (width: number, height: number) => Promise<Blob | null>; close?: () => void } | null>;
}

/** The size that fits within `max` on both sides, keeping the proportions and never enlarging. */
export function fitWithin(width: number, height: number, max = PHOTO_MAX_SIDE): { width: number; height: number } {
  if (!(width > 0) || !(height > 0)) return { width: 0, height: 0 };
  const scale = Math.min(1, max / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

const jpegName = (name: string) => `${name.replace(/\.[^./\\]*$/, '') || 'photo'}.jpg`;

/** The file to upload, or why there is none. */
export async function preparePhoto(file: File, codec: PhotoCodec = canvasCodec): Promise<{ file: File } | { error: PhotoError }> {
  if (!file.type.startsWith('image/')) return { error: 'photo_not_image' };
  const picture = await codec.decode(file).catch(() => null);
  if (!picture) return { error: 'photo_unreadable' };
  try {
    if (!(picture.width > 0) || !(picture.height > 0)) return { error: 'photo_unreadable' };
    const size = fitWithin(picture.width, picture.height);
    const fits = size.width === picture.width && size.height === picture.height;
    if (fits && KEPT_TYPES.includes(file.type) && file.size <= PHOTO_KEEP_BYTES) return { file };
    const blob = await picture.draw(size.width, size.height).catch(() => null);
    if (!blob || blob.size === 0) return { error: 'photo_encode_failed' };
    return { file: new File([blob], jpegName(file.name), { type: 'image/jpeg' }) };
  } finally {
    picture.close?.();
  }
}

/** Reads and draws pictures with the browser's own decoder and a canvas. */
export const canvasCodec: PhotoCodec = {
  decode: async (file) => {
    if (typeof createImageBitmap !== 'function') return null;
    const bitmap = await createImageBitmap(file);
    return {
      width: bitmap.width,
      height: bitmap.height,
      close: () => bitmap.close(),
      draw: async (width, height) => {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        const ctx = canvas.getContext('2d');
        if (!ctx) return null;
        // Transparent parts become white instead of JPEG's black.
        ctx.fillStyle = '#ffffff';
        ctx.fillRect(0, 0, width, height);
        ctx.imageSmoothingQuality = 'high';
        ctx.drawImage(bitmap, 0, 0, width, height);
        return await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', PHOTO_QUALITY));
      },
    };
  },
};
