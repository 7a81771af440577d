// Opening addresses in the system browser. Addresses from free text or from outside open only as
// http or https: on Linux the opener can start programs for other schemes.
import { loadOpenerPlugin } from '@/desktop/plugins';

const WEB = new Set(['http:', 'https:']);
const BUILT = new Set(['http:', 'https:', 'mailto:', 'webcal:']);

export function isWebLink(url: string): boolean {
  try {
    return WEB.has(new URL(url.trim()).protocol);
  } catch {
    return false;
  }
}

async function open(url: string): Promise<void> {
  const opener = await loadOpenerPlugin();
  if (opener) {
    await opener.openUrl(url);
    return;
  }
  window.open(url, '_blank', 'noopener,noreferrer');
}

/** A link that came from a user or a client: refused (false) unless it is http or https. */
export async function openOutsideLink(url: string): Promise<boolean> {
  if (!isWebLink(url)) return false;
  await open(url.trim());
  return true;
}

/** A link this program built itself (mail, calendar subscription, web). */
export async function openBuiltLink(url: string): Promise<boolean> {
  let protocol = '';
  try {
    protocol = new URL(url).protocol;
  } catch {
    return false;
  }
  if (!BUILT.has(protocol)) return false;
  await open(url);
  return true;
}
