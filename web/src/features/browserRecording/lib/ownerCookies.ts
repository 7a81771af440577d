// Cookies the product's own website reads to recognise its owner's browser: the therapist's username
// and whether the desktop app is installed and recent. Only on that web domain, never in the program.
import { isDesktopShell } from '@/desktop';

export const SITE_OWNER_COOKIE = 'vantor_site_owner';
export const SITE_APP_COOKIE = 'vantor_site_app';
const MAX_AGE_S = 2_592_000;
const USERNAME = /^[a-z0-9_]{3,30}$/;

/** The configured web domain when this page is on it or one of its subdomains, else null. */
export function cookieDomain(hostname: string, configured: string): string | null {
  const domain = configured.trim().toLowerCase().replace(/^\./, '');
  if (!domain) return null;
  const host = hostname.toLowerCase();
  return host === domain || host.endsWith(`.${domain}`) ? domain : null;
}

/** The assignment for document.cookie: set for the whole domain, or cleared when value is null. */
export function cookieText(name: string, value: string | null, domain: string): string {
  const v = value === null ? '' : encodeURIComponent(value);
  return `${name}=${v}; Domain=${domain}; Path=/; Max-Age=${value === null ? 0 : MAX_AGE_S}; Secure; SameSite=Lax`;
}

export function ownerCookieValue(username: unknown): string | null {
  return typeof username === 'string' && USERNAME.test(username) ? username : null;
}

function write(name: string, value: string | null): void {
  if (typeof document === 'undefined' || isDesktopShell()) return;
  const domain = cookieDomain(window.location.hostname, process.env.NEXT_PUBLIC_VANTOR_WEB_DOMAIN ?? '');
  if (domain) document.cookie = cookieText(name, value, domain);
}

/** The signed-in therapist's username once known (null clears it). */
export function setSiteOwnerCookie(username: unknown): void {
  write(SITE_OWNER_COOKIE, ownerCookieValue(username));
}

export function setSiteAppCookie(usable: boolean): void {
  write(SITE_APP_COOKIE, usable ? '1' : null);
}
