// The one client page cache of this page load, and the hook that loads a client into the page.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { fetchClientPageData, readBaseRows, type ClientPageData } from '../api/pageData';
import { ClientPageCache, type PageLoader } from './pageCache';

export const clientPageCache = new ClientPageCache();

export function pageLoader(sb: SupabaseClient): PageLoader {
  return {
    userId: async () => (await sb.auth.getSession()).data.session?.user.id ?? null,
    readBase: (uid) => readBaseRows(sb, uid),
    fetch: (id, uid, base) => fetchClientPageData(sb, id, uid, { base, onSnapshot: (s) => (clientPageCache.snapshot = s) }),
  };
}

/** Loads one client into the cache when the pointer rests on it in a list. */
export function prefetchClientPageData(sb: SupabaseClient, clientId: string): Promise<void> {
  return clientPageCache.prefetch(clientId, pageLoader(sb));
}

export function warmClientPagesData(sb: SupabaseClient, clientIds: readonly string[]): Promise<void> {
  return clientPageCache.warm(clientIds, pageLoader(sb));
}

export type PageStatus = 'loading' | 'idle' | 'unconfigured' | 'ready' | 'error' | 'profile_missing' | 'missing';

export interface ClientPageState {
  status: PageStatus;
  data: ClientPageData | null;
  userId: string | null;
  reload: (opts?: { dropCache?: boolean }) => void;
  /** Applies a local change to the shown data (and the cache) at once. */
  update: (fn: (d: ClientPageData) => ClientPageData) => void;
}

export function useClientPageData(cloud: () => SupabaseClient | null, clientId: string | null): ClientPageState {
  const [status, setStatus] = useState<PageStatus>('loading');
  const [data, setData] = useState<ClientPageData | null>(null);
  const [userId, setUserId] = useState<string | null>(null);
  const seq = useRef(0);
  const abort = useRef<AbortController | null>(null);
  const shown = useRef<string | null>(null);

  const load = useCallback(
    async (dropCache: boolean) => {
      if (!clientId) return;
      const sb = cloud();
      if (!sb) {
        setStatus('unconfigured');
        return;
      }
      const mine = ++seq.current;
      abort.current?.abort();
      const ctl = new AbortController();
      abort.current = ctl;
      if (dropCache) clientPageCache.drop(clientId);
      const cached = clientPageCache.get(clientId);
      if (cached) {
        setData(cached);
        setStatus('ready');
        shown.current = clientId;
      } else if (shown.current !== clientId) setStatus('loading');
      const { data: auth } = await sb.auth.getSession();
      if (mine !== seq.current) return;
      const uid = auth.session?.user.id ?? null;
      setUserId(uid);
      if (!uid) {
        setStatus('idle');
        return;
      }
      clientPageCache.adoptUser(uid);
      const r = await fetchClientPageData(sb, clientId, uid, {
        signal: ctl.signal,
        onSnapshot: (s) => (clientPageCache.snapshot = s),
        onEarly: (early) => {
          if (mine !== seq.current || shown.current === clientId) return;
          setData(early);
          setStatus('ready');
          shown.current = clientId;
        },
      });
      if (mine !== seq.current) return;
      if (r.status !== 'ready') {
        if (r.status === 'missing') clientPageCache.drop(clientId);
        setStatus(r.status);
        return;
      }
      const moved = clientPageCache.movedInto(clientId, r.data.sessions);
      const full = moved.length ? { ...r.data, sessions: [...moved, ...r.data.sessions] } : r.data;
      clientPageCache.set(clientId, r.data);
      setData(full);
      setStatus('ready');
      shown.current = clientId;
    },
    [cloud, clientId],
  );

  useEffect(() => {
    void load(false);
    return () => abort.current?.abort();
  }, [load]);

  const reload = useCallback((opts?: { dropCache?: boolean }) => void load(opts?.dropCache ?? true), [load]);
  const update = useCallback(
    (fn: (d: ClientPageData) => ClientPageData) => {
      setData((d) => {
        if (!d) return d;
        const next = fn(d);
        if (clientId && !next.partial) clientPageCache.set(clientId, next);
        return next;
      });
    },
    [clientId],
  );
  return { status, data, userId, reload, update };
}
