// What a photo list needs from its host: storing a chosen file and showing a stored one.
import type { PhotoFolder } from './photos';
import { SITE_URL_REFRESH_MS } from './signedUrls';

export interface PhotoStore {
  /** Prepares and stores the file in the folder ('' for the site's own photos); its path, or null when it could not be saved. */
  upload(file: File, folder?: PhotoFolder): Promise<string | null>;
  /** An address to show the photo at; null when none can be had. */
  url(path: string): Promise<string | null>;
}

interface Signed {
  url: string;
  atMs: number;
}

/**
 * Signed addresses cached per path and signed again once older than the refresh age. Values that
 * are already addresses ("https://…") are shown as they are.
 */
export class SignedPhotoCache {
  private readonly signed = new Map<string, Signed>();
  private readonly pending = new Map<string, Promise<string | null>>();

  constructor(
    private readonly sign: (path: string) => Promise<string | null>,
    private readonly now: () => number = Date.now,
  ) {}

  url(path: string): Promise<string | null> {
    if (/^https:\/\//i.test(path)) return Promise.resolve(path);
    const have = this.signed.get(path);
    if (have && this.now() - have.atMs <= SITE_URL_REFRESH_MS) return Promise.resolve(have.url);
    const running = this.pending.get(path);
    if (running) return running;
    const atMs = this.now();
    const p = this.sign(path)
      .then((url) => {
        if (url) this.signed.set(path, { url, atMs });
        // A failed renewal keeps showing the old address until it stops working.
        return url ?? have?.url ?? null;
      })
      .finally(() => this.pending.delete(path));
    this.pending.set(path, p);
    return p;
  }
}
