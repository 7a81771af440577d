// The sign-in provider's profile photo: whether it changed since last seen, and how to fetch it whole.

export const SEEN_PHOTO_KEY_PREFIX = 'vantor:oauth-avatar-seen:';
export const PHOTO_MAX_BYTES = 10_485_760;
const PHOTO_HOST = 'googleusercontent.com';

function parsedHttps(link: string): URL | null {
  try {
    const u = new URL(link);
    return u.protocol === 'https:' ? u : null;
  } catch {
    return null;
  }
}

/** The https photo link of the user's metadata: `picture`, else `avatar_url`. */
export function providerPhotoLink(meta: Record<string, unknown> | null | undefined): string | null {
  for (const key of ['picture', 'avatar_url']) {
    const v = meta?.[key];
    if (typeof v === 'string' && parsedHttps(v)) return v;
  }
  return null;
}

/** A size suffix "=…" after the last "/" says nothing about the photo itself. */
function withoutSize(path: string): string {
  const slash = path.lastIndexOf('/');
  const eq = path.indexOf('=', slash + 1);
  return eq === -1 ? path : path.slice(0, eq);
}

/** The link without its query and size suffix, hashed (×33 seeded 5381, 32 bits) in base 36. */
export function photoLinkHash(link: string): string {
  const text = withoutSize(link.split('?')[0] ?? '');
  let h = 5381;
  for (let i = 0; i < text.length; i += 1) h = (Math.imul(h, 33) + text.charCodeAt(i)) >>> 0;
  return h.toString(36);
}

/** What a newly seen link means: store its hash; offer the refresh when an older hash differed. */
export function photoSeen(storedHash: string | null, link: string): { hash: string; store: boolean; offer: boolean } {
  const hash = photoLinkHash(link);
  const store = storedHash !== hash;
  return { hash, store, offer: store && storedHash !== null && storedHash !== '' };
}

const onPhotoHost = (host: string) => host === PHOTO_HOST || host.endsWith(`.${PHOTO_HOST}`);

/** The links to try, in order: the full-size form on the provider's photo host, then the link as given. */
export function photoDownloadLinks(link: string): string[] {
  const u = parsedHttps(link);
  if (!u || !onPhotoHost(u.hostname)) return [link];
  const slash = u.pathname.lastIndexOf('/');
  const last = u.pathname.slice(slash + 1);
  let path: string;
  if (last.includes('=')) path = `${u.pathname.slice(0, slash + 1)}${last.slice(0, last.indexOf('='))}=s0`;
  else if (/\/s\d+(-c)?(?=\/)/.test(u.pathname)) path = u.pathname.replace(/\/s\d+(-c)?(?=\/)/, '/s0');
  else path = `${u.pathname}=s0`;
  const full = new URL(u.toString());
  full.pathname = path;
  const out = full.toString();
  return out === link ? [link] : [out, link];
}

/** A downloaded photo is kept only as a non-empty image within the size limit. */
export function acceptPhoto(a: { declaredLength: number | null; type: string; size: number }): boolean {
  if (a.declaredLength !== null && a.declaredLength > PHOTO_MAX_BYTES) return false;
  return a.size > 0 && a.size <= PHOTO_MAX_BYTES && a.type.toLowerCase().startsWith('image/');
}

export function photoFileName(type: string): string {
  const t = type.toLowerCase();
  return `oauth-avatar.${t === 'image/png' ? 'png' : t === 'image/webp' ? 'webp' : 'jpg'}`;
}

/** Fetches the photo, full size first; null when no form of the link gives an acceptable image. */
export async function downloadProviderPhoto(link: string, fetcher: typeof fetch = fetch): Promise<File | null> {
  for (const url of photoDownloadLinks(link)) {
    try {
      const r = await fetcher(url);
      if (!r.ok) continue;
      const declared = r.headers.get('content-length');
      const declaredLength = declared !== null && /^\d+$/.test(declared) ? Number(declared) : null;
      if (declaredLength !== null && declaredLength > PHOTO_MAX_BYTES) continue;
      const bytes = await r.arrayBuffer();
      const type = (r.headers.get('content-type') ?? '').split(';')[0]?.trim() ?? '';
      if (!acceptPhoto({ declaredLength, type, size: bytes.byteLength })) continue;
      return new File([bytes], photoFileName(type), { type });
    } catch {
      /* the next form of the link */
    }
  }
  return null;
}
