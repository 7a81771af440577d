// Deep links "vantor://...": each feature registers for its own host and handles each URL once.
import { loadDeepLinkPlugin } from './plugins';
import { readSession, writeSession } from '@/lib/storage';

export interface DeepLink {
  url: string;
  host: string;
  path: string;
  query: URLSearchParams;
}

export function parseDeepLink(url: string): DeepLink | null {
  let u: URL;
  try {
    u = new URL(url);
  } catch {
    return null;
  }
  if (u.protocol !== 'vantor:') return null;
  const params = new URLSearchParams(u.search);
  if (u.hash.length > 1) {
    new URLSearchParams(u.hash.slice(1)).forEach((v, k) => {
      if (!params.has(k)) params.set(k, v);
    });
  }
  return { url, host: u.hostname.toLowerCase(), path: u.pathname || '', query: params };
}

const SESSION_ID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

/** The session id of a "vantor://session?id=..." link, or null. */
export function sessionIdOf(link: DeepLink): string | null {
  if (link.host !== 'session') return null;
  const id = link.query.get('id') ?? '';
  return SESSION_ID.test(id) ? id : null;
}

/**
 * Reads the launch links once and every new link, handing each URL of the given host to the
 * handler once per page. Returns the teardown.
 */
export function listenDeepLinks(
  host: string,
  handle: (link: DeepLink, origin: 'launch' | 'new') => void,
): () => void {
  const handled = new Set<string>();
  let stopped = false;
  let unlisten: (() => void) | null = null;
  const take = (urls: string[], origin: 'launch' | 'new') => {
    for (const url of urls) {
      if (stopped || handled.has(url)) continue;
      const link = parseDeepLink(url);
      if (!link || link.host !== host) continue;
      handled.add(url);
      handle(link, origin);
    }
  };
  void loadDeepLinkPlugin().then(async (dl) => {
    if (!dl || stopped) return;
    unlisten = dl.onOpenUrl((urls) => take(urls, 'new'));
    try {
      take((await dl.getCurrent()) ?? [], 'launch');
    } catch {
      /* no launch links */
    }
  });
  return () => {
    stopped = true;
    unlisten?.();
  };
}

const SESSION_LINK_KEY = 'vantor.sessionLink.launch';
const RELAUNCH_REPEAT_MS = 5_000;

/**
 * Session links in the main window. The launch link opens once per page session (a reload does
 * not repeat it); the launch URL arriving again within 5 s is ignored.
 */
export function listenSessionLinks(open: (sessionId: string) => void): () => void {
  let launchUrl: string | null = null;
  let launchAt = 0;
  const seenNew = new Set<string>();
  let stopped = false;
  let unlisten: (() => void) | null = null;
  const onUrl = (url: string, origin: 'launch' | 'new') => {
    const link = parseDeepLink(url);
    if (!link) return;
    const id = sessionIdOf(link);
    if (!id) return;
    if (origin === 'launch') {
      if (launchUrl) return;
      launchUrl = url;
      launchAt = Date.now();
      if (readSession(SESSION_LINK_KEY) === url) return;
      writeSession(SESSION_LINK_KEY, url);
      open(id);
      return;
    }
    if (url === launchUrl && Date.now() - launchAt < RELAUNCH_REPEAT_MS) return;
    seenNew.add(url);
    open(id);
  };
  void loadDeepLinkPlugin().then(async (dl) => {
    if (!dl || stopped) return;
    unlisten = dl.onOpenUrl((urls) => urls.forEach((u) => !stopped && onUrl(u, 'new')));
    try {
      const launch = (await dl.getCurrent()) ?? [];
      const first = launch.find((u) => {
        const l = parseDeepLink(u);
        return !!l && !!sessionIdOf(l);
      });
      if (first && !stopped) onUrl(first, 'launch');
    } catch {
      /* no launch links */
    }
  });
  return () => {
    stopped = true;
    unlisten?.();
  };
}
