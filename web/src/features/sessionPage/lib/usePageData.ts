// The page's copy of the session page data: shown from the cache at once, loaded fresh when stale,
// kept current by polling; late answers of older loads are dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import {
  cachedSessionPage,
  clearSessionPageDataCaches,
  deleteSessionPageDataCache,
  fetchSessionPageData,
  isSessionPageDataFresh,
  reconcileSessionPageData,
  setSessionPageDataCache,
} from '../api/pageData';
import type { SessionPageData } from '../api/types';

export type PageState =
  | { kind: 'loading' }
  | { kind: 'ready'; data: SessionPageData }
  | { kind: 'setup_required' | 'auth_required' | 'error' | 'missing' | 'profile_required' };

export interface PageData {
  state: PageState;
  userId: string | null;
  /** Loads again; `quiet` keeps what is shown instead of the loading state. */
  reload: (quiet?: boolean) => Promise<void>;
  /** Changes the shown data (and the cached copy) in place. */
  update: (change: (data: SessionPageData) => SessionPageData) => void;
}

/** `sessionId` is undefined until the route is known (the page stays in its loading state). */
export function usePageData(client: SupabaseClient | null, sessionId: string | null | undefined): PageData {
  const [state, setState] = useState<PageState>(() => (client ? { kind: 'loading' } : { kind: 'setup_required' }));
  const [userId, setUserId] = useState<string | null>(null);
  const seq = useRef(0);
  const abort = useRef<AbortController | null>(null);
  const shown = useRef<SessionPageData | null>(null);
  const routeId = useRef(sessionId);
  routeId.current = sessionId;
  const uidRef = useRef<string | null>(null);

  const show = useCallback((next: PageState) => {
    shown.current = next.kind === 'ready' ? next.data : null;
    setState(next);
  }, []);

  const load = useCallback(
    async (quiet: boolean) => {
      if (!client) {
        show({ kind: 'setup_required' });
        return;
      }
      if (!sessionId) {
        show({ kind: 'missing' });
        return;
      }
      const mine = (seq.current += 1);
      abort.current?.abort();
      const ctrl = new AbortController();
      abort.current = ctrl;
      if (!quiet && !shown.current) setState({ kind: 'loading' });
      const r = await fetchSessionPageData(client, sessionId, ctrl.signal);
      if (mine !== seq.current || routeId.current !== sessionId || ctrl.signal.aborted) return;
      const uid = r.userId ?? uidRef.current;
      if (r.status === 'ready') {
        const data = reconcileSessionPageData(shown.current, r.data);
        if (uid) setSessionPageDataCache(uid, sessionId, data);
        if (data !== shown.current) show({ kind: 'ready', data });
        return;
      }
      if (r.status === 'missing' && uid) deleteSessionPageDataCache(uid, sessionId);
      // A failed reload keeps what is already on screen.
      if (r.status === 'error' && shown.current) return;
      show({ kind: r.status });
    },
    [client, sessionId, show],
  );

  useEffect(() => {
    if (!client || sessionId === undefined) return;
    let alive = true;
    shown.current = null;
    void (async () => {
      const uid = (await client.auth.getSession()).data.session?.user.id ?? null;
      if (!alive) return;
      uidRef.current = uid;
      setUserId(uid);
      const cached = uid && sessionId ? cachedSessionPage(uid, sessionId) : null;
      if (cached) show({ kind: 'ready', data: cached });
      if (cached && uid && sessionId && isSessionPageDataFresh(uid, sessionId)) return;
      await load(false);
    })();
    const { data: sub } = client.auth.onAuthStateChange((event) => {
      if (event === 'SIGNED_OUT') clearSessionPageDataCaches();
    });
    return () => {
      alive = false;
      abort.current?.abort();
      sub.subscription.unsubscribe();
    };
  }, [client, sessionId, load, show]);

  const update = useCallback(
    (change: (data: SessionPageData) => SessionPageData) => {
      const cur = shown.current;
      if (!cur) return;
      const next = change(cur);
      if (next === cur) return;
      if (uidRef.current) setSessionPageDataCache(uidRef.current, next.session.id, next);
      show({ kind: 'ready', data: next });
    },
    [show],
  );

  const reload = useCallback((quiet = true) => load(quiet), [load]);
  return { state, userId, reload, update };
}
