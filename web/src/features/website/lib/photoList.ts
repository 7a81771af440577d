// Which chosen files a photo list takes, and how finished uploads join the list.

export const PHOTO_TYPES: readonly string[] = ['image/jpeg', 'image/png', 'image/webp'];
export const PHOTO_ACCEPT = PHOTO_TYPES.join(',');
/** Longest list of personal, office and similar photos; scans and covers hold one. */
export const PHOTO_LIST_MAX = 12;

export interface PhotoPick<F> {
  /** The files to upload, in the order chosen. */
  take: F[];
  /** Some file was not JPEG, PNG or WebP. */
  wrongType: boolean;
}

/** The files to upload when `room` places are left: supported types only, at most `room` of them. */
export function pickPhotos<F extends { type: string }>(files: readonly F[], room: number): PhotoPick<F> {
  const supported = files.filter((f) => PHOTO_TYPES.includes(f.type));
  return { take: supported.slice(0, Math.max(0, room)), wrongType: supported.length < files.length };
}

/** The list after uploads finished: the stored paths appended in the order chosen, failures left out, never beyond `max`. */
export function withUploaded(current: readonly string[], uploaded: ReadonlyArray<string | null>, max: number): string[] {
  const added = uploaded.filter((p): p is string => p !== null && !current.includes(p));
  return [...current, ...added].slice(0, Math.max(current.length, max));
}
