// Which screenshot files the reviews block takes. The web view cannot decode HEIC, so such files are
// refused with their own message instead of failing later as an unreadable image.

export const SCREENSHOT_MAX_BYTES = 10 * 1024 * 1024;
const TAKEN = new Set(['image/jpeg', 'image/png', 'image/webp']);
const HEIC_TYPES = new Set(['image/heic', 'image/heif', 'image/heic-sequence', 'image/heif-sequence']);

export type ScreenshotProblem = 'too_large' | 'heic' | 'wrong_type';

/** Null when the file can be opened; HEIC is told apart by its type or, when the type is empty, its name. */
export function screenshotProblem(file: { type: string; name: string; size: number }): ScreenshotProblem | null {
  const type = file.type.toLowerCase();
  if (HEIC_TYPES.has(type) || (type === '' && /\.hei[cf]$/i.test(file.name))) return 'heic';
  if (!TAKEN.has(type)) return 'wrong_type';
  if (file.size > SCREENSHOT_MAX_BYTES) return 'too_large';
  return null;
}
