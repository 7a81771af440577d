// The main window's watch for finished notes and its answer to clicks on their notifications.
import { useEffect } from 'react';
import { useRouter } from 'next/router';
import { isDesktopShell, isMainWindow, listen } from '@/desktop';
import { isFocused, isMinimized, isVisible } from '@/desktop/plugins/window';
import { getSupabaseClient } from '@/cloud/client';
import { flagOn } from '@/analytics/flags';
import { useLocale } from '@/i18n/useLocale';
import {
  fetchPickerClients,
  PickerListStore,
  CLIENTS_CHANGED_APP_EVENT,
  CLIENTS_EMITTED_EVENT,
} from '@/features/clients';
import { isEnabled, listenForClicks } from '../lib/noteReady';
import { NotesReadyPoller, querySessions } from '../lib/poller';
import { announceReady, fallbackBudget, nudgesOn, readReadyCounts } from '../lib/announce';
import { useLatest } from '@/lib/useLatest';
import { readLocal, writeLocal } from '@/lib/storage';
import { recapNotificationAccepted } from '@/features/assistant';

export const SESSIONS_CHANGED_EVENT = 'vantor-sessions-changed';

/** The session id of a "/sessions/<id>" path, else null. */
export function shownSession(asPath: string): string | null {
  const m = /^\/sessions\/([^/?#]+)/.exec(asPath);
  if (!m || m[1] === '[id]') return null;
  try {
    return decodeURIComponent(m[1]);
  } catch {
    return null;
  }
}

async function windowActive(): Promise<boolean> {
  try {
    const [focused, visible, minimized] = await Promise.all([isFocused(), isVisible(), isMinimized()]);
    return focused === true && visible === true && minimized !== true;
  } catch {
    return false;
  }
}

export function NoteReadyPoller() {
  const { strings, locale } = useLocale();
  const stringsRef = useLatest(strings);
  const localeRef = useLatest(locale);
  const router = useRouter();
  const routerRef = useLatest(router);

  useEffect(() => {
    if (!isDesktopShell() || !isMainWindow()) return;
    const go = (path: string) => void routerRef.current.push(path);
    const sessionPath = (id: string) => `/sessions/${encodeURIComponent(id)}`;
    const clients = new PickerListStore(async () => {
      const c = getSupabaseClient();
      return c ? fetchPickerClients(c, { includeAvatars: false }) : [];
    });
    const poller = new NotesReadyPoller({
      now: () => Date.now(),
      timers: { set: (fn, ms) => setTimeout(fn, ms), clear: (h) => clearTimeout(h as ReturnType<typeof setTimeout>) },
      enabled: isEnabled,
      userId: async () => {
        const c = getSupabaseClient();
        return c ? ((await c.auth.getSession()).data.session?.user.id ?? null) : null;
      },
      query: async (since) => {
        const c = getSupabaseClient();
        return c ? querySessions(c, since) : null;
      },
      shownSessionId: () => shownSession(routerRef.current.asPath),
      announce: (row) =>
        announceReady(row, {
          windowActive,
          texts: () => stringsRef.current.main.settings.preferences.general.noteReady,
          locale: () => localeRef.current,
          open: (id) => go(sessionPath(id)),
          flag: flagOn,
          nudgesOn,
          budget: fallbackBudget(flagOn),
          cachedClient: async (id) => {
            const list = await clients.refreshIfStale().catch(() => clients.current());
            const hit = list.find((c) => c.id === id);
            return hit ? { id: hit.id, name: hit.displayName } : null;
          },
          readCounts: async (id) => {
            const c = getSupabaseClient();
            return c ? readReadyCounts(c, id) : null;
          },
          now: () => Date.now(),
        }),
    });
    const stop = poller.start();
    const offChanged = listen(SESSIONS_CHANGED_EVENT, () => poller.sessionsChanged());
    const staleClients = () => clients.markStale();
    const offClients = listen(CLIENTS_CHANGED_APP_EVENT, staleClients);
    window.addEventListener(CLIENTS_EMITTED_EVENT, staleClients);
    const offClicks = listenForClicks((id, kind) => {
      if (kind === 'recap') recapNotificationAccepted({ get: readLocal, set: (k, v) => void writeLocal(k, v) });
      go(kind === 'recap' ? `${sessionPath(id)}?share=client&from=vaxo_prompt` : sessionPath(id));
    });
    return () => {
      stop();
      offChanged();
      offClients();
      window.removeEventListener(CLIENTS_EMITTED_EVENT, staleClients);
      offClicks();
    };
  }, [stringsRef, localeRef, routerRef]);

  return null;
}
