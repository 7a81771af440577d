// Signed links of the therapist photo, kept per path and update time while enough of their life remains.

/** Lifetime asked for a signed link, and the rest below which it is asked again. */
export const PHOTO_LINK_SECONDS = 3600;
export const PHOTO_LINK_MIN_REST_SECONDS = 900;

export type SignPhoto = (path: string, seconds: number) => Promise<string | null>;

export interface PhotoLinks {
  /** The link for the path at that update time; null when it cannot be signed. */
  get(path: string, updatedAt: string | null): Promise<string | null>;
}

export function createPhotoLinks(sign: SignPhoto, now: () => number): PhotoLinks {
  const kept = new Map<string, { url: string; until: number }>();
  return {
    async get(path, updatedAt) {
      const key = `${path}\n${updatedAt ?? ''}`;
      const hit = kept.get(key);
      if (hit && hit.until - now() > PHOTO_LINK_MIN_REST_SECONDS * 1000) return hit.url;
      const asked = now();
      const url = await sign(path, PHOTO_LINK_SECONDS);
      // A local object link is never a stored photo; only signed links are kept.
      if (!url || url.startsWith('blob:')) {
        kept.delete(key);
        return url;
      }
      kept.set(key, { url, until: asked + PHOTO_LINK_SECONDS * 1000 });
      return url;
    },
  };
}
