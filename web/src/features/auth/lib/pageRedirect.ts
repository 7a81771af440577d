// A browser sign-in that returned to the main page itself: its fields sit in the address until
// the page finishes it, and leave the address once read.
import { linkFields } from './completeSignIn';

const REDIRECT_KEYS = ['code', 'access_token', 'refresh_token', 'expires_at', 'expires_in', 'token_type', 'type', 'provider_token', 'provider_refresh_token', 'error', 'error_code', 'error_description'];

/** Whether the address carries a sign-in answer to finish (a code, tokens or an error). */
export function hasPageRedirect(href: string): boolean {
  const f = linkFields(href);
  return !!(f.code || (f.access_token && f.refresh_token) || f.error || f.error_description);
}

/** The address without the sign-in answer; other query keys stay. */
export function withoutRedirectFields(href: string): string {
  const u = new URL(href);
  for (const k of REDIRECT_KEYS) u.searchParams.delete(k);
  const h = new URLSearchParams(u.hash.replace(/^#/, ''));
  const sign = REDIRECT_KEYS.some((k) => h.has(k));
  const rest = `${u.pathname}${u.search}`;
  return sign || !u.hash ? rest : `${rest}${u.hash}`;
}
