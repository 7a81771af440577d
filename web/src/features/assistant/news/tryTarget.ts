// Where a release-notes "Try it" may lead: only known screens, and an anchor only as an element id.
export type TryScreen = 'insights' | 'schedule' | 'sessions';

const SCREENS: Record<string, TryScreen> = { '/insights': 'insights', '/schedule': 'schedule', '/sessions': 'sessions' };

export interface TryRoute {
  screen: TryScreen;
  path: string;
  anchor: string | null;
}

/** The route split into a known screen and an optional id; null for anything else. */
export function parseTryRoute(route: string): TryRoute | null {
  const m = /^(\/[a-z]+)\/?(?:#([A-Za-z][A-Za-z0-9_-]{0,63}))?$/.exec(route);
  if (!m || !Object.prototype.hasOwnProperty.call(SCREENS, m[1])) return null;
  return { screen: SCREENS[m[1]], path: m[1], anchor: m[2] ?? null };
}

export const ANCHOR_RETRY_MS = 150;
export const ANCHOR_GIVE_UP_MS = 6_000;
export const FLASH_MS = 2_000;

export interface AnchorDeps {
  byId: (id: string) => HTMLElement | null;
  setTimer: (fn: () => void, ms: number) => unknown;
  clearTimer: (t: unknown) => void;
}

/**
 * Scrolls to the element with this id once it exists (retrying while the screen renders) and
 * flashes it. Returns a cancel for a page that goes away first.
 */
export function revealAnchor(id: string, d: AnchorDeps): () => void {
  let timer: unknown = null;
  let waited = 0;
  const attempt = () => {
    timer = null;
    const el = d.byId(id);
    if (el) {
      el.scrollIntoView({ behavior: 'smooth', block: 'center' });
      el.setAttribute('data-vaxo-flash', '');
      timer = d.setTimer(() => {
        timer = null;
        el.removeAttribute('data-vaxo-flash');
      }, FLASH_MS);
      return;
    }
    if (waited >= ANCHOR_GIVE_UP_MS) return;
    waited += ANCHOR_RETRY_MS;
    timer = d.setTimer(attempt, ANCHOR_RETRY_MS);
  };
  attempt();
  return () => {
    if (timer !== null) d.clearTimer(timer);
    timer = null;
  };
}
