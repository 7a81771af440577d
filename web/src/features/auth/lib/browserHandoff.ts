// A sign-in completed in the browser for the desktop app: the page address carries the app's link.
import { DESKTOP_REDIRECT } from '../components/SignInScreens';

export const HANDOFF_PARAM = 'desktop_link';

/**
 * The app link from the page address, or null. Only the app's own sign-in return link is accepted,
 * so the address cannot send the browser anywhere else.
 */
export function desktopCompletionLink(search: string): string | null {
  const raw = new URLSearchParams(search).get(HANDOFF_PARAM);
  if (!raw) return null;
  let url: URL;
  try {
    url = new URL(raw);
  } catch {
    return null;
  }
  const expected = new URL(DESKTOP_REDIRECT);
  if (url.protocol !== expected.protocol || url.host !== expected.host || url.pathname !== expected.pathname) return null;
  if (url.username || url.password) return null;
  return url.href;
}
