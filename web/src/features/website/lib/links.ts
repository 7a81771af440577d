// Checks of the addresses a therapist types into the website editor.
import { validateUsername } from '@/features/profile';
import { PRODUCT_SITE_HOST } from '@/lib/productSite';

export const LINK_MAX = 500;

// A scheme followed by digits is a host and port ("example.com:8080"), not a scheme.
const SCHEME = /^[a-z][a-z0-9+.-]*:(?!\d)/i;
// Spaces of any kind and control characters.
// eslint-disable-next-line no-control-regex
const FORBIDDEN = /[\s\u0000-\u001f\u007f-\u009f]/u;

/** The booking or external link as stored, or null when it does not pass: https only, no credentials, a dotted host. */
export function checkLink(input: string): string | null {
  const text = input.trim();
  if (text.length === 0 || text.length > LINK_MAX || FORBIDDEN.test(text)) return null;
  const withScheme = SCHEME.test(text) ? text : `https://${text}`;
  let url: URL;
  try {
    url = new URL(withScheme);
  } catch {
    return null;
  }
  if (url.protocol !== 'https:' || url.username !== '' || url.password !== '' || !url.hostname.includes('.')) return null;
  return withScheme;
}

/** Whether an address from a review, post, project or colleague may be opened or linked: http or https only. */
export function isWebUrl(value: string): boolean {
  try {
    const url = new URL(value.trim());
    return url.protocol === 'https:' || url.protocol === 'http:';
  } catch {
    return false;
  }
}

/** The address when it may be linked, else null (for `href`s of outside content). */
export const safeHref = (value: string): string | null => (isWebUrl(value) ? value.trim() : null);

const escapeRe = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const COLLEAGUE = new RegExp(`^(?:https?://)?(?:www\\.)?${escapeRe(PRODUCT_SITE_HOST)}/@?([A-Za-z0-9_]+)/?(?:[?#].*)?$`, 'i');

/** The username of a colleague's site on the product's host, or null when the link is not one (or the name is invalid). */
export function colleagueUsername(link: string): string | null {
  const m = COLLEAGUE.exec(link.trim());
  if (!m) return null;
  const name = m[1].toLowerCase();
  return validateUsername(name) === null ? name : null;
}
