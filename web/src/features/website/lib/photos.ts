// Site photo paths: which values are photos of the site, which the document uses, which may go.
import type { SiteSettings } from './document';

export const SITE_PHOTO_BUCKET = 'therapist-site-photos';
export const AVATAR_BUCKET = 'therapist-avatars';
/** Unreferenced photos younger than this are left for the next sweep (an upload may still be on its way into the document). */
export const SWEEP_MIN_AGE_MS = 86_400_000;

export type PhotoFolder = '' | 'r' | 'c';
const PATH = /^([^/\s]+)\/(?:(r|c)\/)?[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.(jpg|png|webp)$/;

/** Whether a stored value is a photo of this therapist's site (values such as "https://…" are not). */
export function isSitePhotoPath(value: string, therapistId: string): boolean {
  const m = PATH.exec(value);
  return m !== null && m[1] === therapistId;
}

const EXT: Readonly<Record<string, string>> = { 'image/jpeg': 'jpg', 'image/png': 'png', 'image/webp': 'webp' };

/** A fresh path for an upload of the given type, or null when the type is not a site photo type. */
export function newPhotoPath(therapistId: string, type: string, folder: PhotoFolder, uuid: string): string | null {
  const ext = EXT[type];
  if (!ext) return null;
  return `${therapistId}/${folder ? `${folder}/` : ''}${uuid}.${ext}`;
}

/** Every value of the document that may name a photo. */
export function photoValues(doc: SiteSettings): string[] {
  const v = doc.v;
  return [
    ...v.edu.map((e) => e.scan),
    ...v.projects.map((p) => p.image),
    ...v.personalPhotos,
    ...v.officePhotos,
    ...v.reviews.flatMap((r) => [r.image, r.avatar]),
    ...v.colleagues.map((c) => c.photo),
  ].filter((p) => p !== '');
}

/** The site photos the document references. */
export function referencedPhotos(doc: SiteSettings, therapistId: string): Set<string> {
  return new Set(photoValues(doc).filter((p) => isSitePhotoPath(p, therapistId)));
}

export interface StoredPhoto {
  path: string;
  /** Creation time in ms since the epoch; null when the listing gave none. */
  createdAtMs: number | null;
}

/** The daily sweep: stored site photos that nothing references and that are older than a day. */
export function sweepSelection(stored: readonly StoredPhoto[], referenced: ReadonlySet<string>, therapistId: string, nowMs: number): string[] {
  return stored
    .filter(
      (p) =>
        isSitePhotoPath(p.path, therapistId) &&
        !referenced.has(p.path) &&
        p.createdAtMs !== null &&
        nowMs - p.createdAtMs > SWEEP_MIN_AGE_MS,
    )
    .map((p) => p.path);
}
