// Shrinks a photo before upload: longer side at most 1,600 px, JPEG at 0.85, kept only when smaller.
import { MAX_SIDE, PREPARED_QUALITY, fitWithin, keepPrepared, needsPreparation } from './imageMath';

export interface ImageCodec {
  /** The image's pixel size; rejects when the image cannot be read. */
  size(file: Blob): Promise<{ width: number; height: number }>;
  /** The image drawn at the given size as a JPEG; null when the encoder gives nothing. */
  encode(file: Blob, width: number, height: number, quality: number): Promise<Blob | null>;
}

const jpegName = (name: string) => `${name.replace(/\.[^./]*$/, '') || 'photo'}.jpg`;

/**
 * The file to upload. An image the browser cannot redraw goes up as it is: its type was already
 * checked, and the service stores it just the same.
 */
export async function preparePhoto(file: File, codec: ImageCodec): Promise<File> {
  if (!needsPreparation(file.type, file.size)) return file;
  let out: Blob | null;
  try {
    const natural = await codec.size(file);
    const target = fitWithin(natural.width, natural.height, MAX_SIDE);
    out = await codec.encode(file, target.width, target.height, PREPARED_QUALITY);
  } catch {
    return file;
  }
  if (!out || !keepPrepared(file.size, out.size)) return file;
  return new File([out], jpegName(file.name), { type: 'image/jpeg' });
}

/** The browser's own decoder and canvas. */
export const canvasCodec: ImageCodec = {
  async size(file) {
    const bitmap = await createImageBitmap(file);
    const size = { width: bitmap.width, height: bitmap.height };
    bitmap.close();
    return size;
  },
  async encode(file, width, height, quality) {
    const bitmap = await createImageBitmap(file, { resizeWidth: width, resizeHeight: height, resizeQuality: 'high' });
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const g = canvas.getContext('2d');
    if (!g) {
      bitmap.close();
      return null;
    }
    g.drawImage(bitmap, 0, 0, width, height);
    bitmap.close();
    return new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', quality));
  },
};
