// When signed photo addresses are made again.

export const SIGNED_URL_SECONDS = 3600;
/** Site photo addresses older than this are signed again. */
export const SITE_URL_REFRESH_MS = (3600 - 900) * 1000;
/** How often the editor looks for old addresses. */
export const SITE_URL_CHECK_MS = 300_000;
/** A cached therapist photo address is reused while more than this remains. */
export const AVATAR_MIN_LEFT_MS = 15 * 60_000;

/** Site photo addresses signed at these times that are due again. */
export function dueForRefresh<K>(signedAt: ReadonlyMap<K, number>, nowMs: number): K[] {
  return [...signedAt].filter(([, at]) => nowMs - at > SITE_URL_REFRESH_MS).map(([k]) => k);
}

/** Whether a cached therapist photo address signed at `signedAtMs` may still be used. */
export const avatarUrlUsable = (signedAtMs: number, nowMs: number) => signedAtMs + SIGNED_URL_SECONDS * 1000 - nowMs > AVATAR_MIN_LEFT_MS;
