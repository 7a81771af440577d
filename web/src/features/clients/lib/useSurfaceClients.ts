// The client list of a small window (tray panel, meeting overlay): a per-user copy without pictures
// shows at once, the shared list refreshes it when stale, and a change elsewhere reloads it.
import { useCallback, useEffect, useRef, useState } from 'react';
import { cloudAccess, type CloudAccess } from '@/cloud/rest';
import { listen } from '@/desktop';
import { resetAnalytics, setAnalyticsUser } from '@/analytics';
import { removeLocal } from '@/lib/storage';
import { useSession } from '@/features/auth';
import { fetchPickerClients, type PickerClient } from '../api/pickerClients';
import { CLIENTS_CHANGED_APP_EVENT } from './clientsChanged';
import { PickerListStore, pickerPersistence } from './pickerStore';

export interface SurfaceClients {
  /** Null while the session is not known yet. */
  signedIn: boolean | null;
  userId: string | null;
  clients: PickerClient[] | null;
  /** The narrow way to the service: small windows do without the full client library. */
  cloud: () => CloudAccess | null;
  /** Reloads unless the list is fresh (the window gained focus). */
  refresh: () => void;
  /** A client made here joins the list and the stored copy. */
  add: (c: PickerClient) => void;
}

export function useSurfaceClients(storagePrefix: string, oldKeys: string[] = []): SurfaceClients {
  const session = useSession();
  const userId = session.status === 'in' ? session.session.user.id : null;
  const signedIn = session.status === 'loading' ? null : userId !== null;
  const [clients, setClients] = useState<PickerClient[] | null>(null);
  const cloudRef = useRef<CloudAccess | null>(null);
  const persist = useRef(pickerPersistence(storagePrefix)).current;
  const uidRef = useRef(userId);
  uidRef.current = userId;

  const store = useRef(
    new PickerListStore((onBase) => {
      const sb = cloudRef.current;
      if (!sb) return Promise.resolve([]);
      return fetchPickerClients(sb, {
        onBaseClients: (base) => {
          onBase(base);
          if (uidRef.current) persist.write(uidRef.current, base);
        },
      });
    }),
  ).current;

  useEffect(() => store.subscribe(() => setClients(store.current())), [store]);

  const refresh = useCallback(() => {
    if (!uidRef.current || !cloudRef.current) return;
    store.refreshIfStale().catch(() => setClients((c) => c ?? []));
  }, [store]);

  useEffect(() => {
    for (const k of oldKeys) removeLocal(k);
    // Only the first use clears the older keys.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    if (signedIn === null) return;
    if (!userId) {
      persist.clear();
      store.clear();
      setClients(null);
      if (session.status !== 'unconfigured') resetAnalytics();
      return;
    }
    const cached = persist.read(userId).map((c) => ({ ...c, avatarUrl: null }));
    if (cached.length > 0) store.seedIfEmpty(cached);
    setAnalyticsUser(userId);
    cloudRef.current = cloudAccess();
    refresh();
  }, [signedIn, userId, session.status, persist, store, refresh]);

  useEffect(() => {
    const off = listen(CLIENTS_CHANGED_APP_EVENT, () => {
      store.markStale();
      refresh();
    });
    window.addEventListener('focus', refresh);
    return () => {
      off();
      window.removeEventListener('focus', refresh);
    };
  }, [store, refresh]);

  const add = useCallback(
    (c: PickerClient) => {
      const list = [...store.current().filter((x) => x.id !== c.id), c];
      store.clear();
      store.seedIfEmpty(list);
      if (uidRef.current) persist.write(uidRef.current, list);
    },
    [store, persist],
  );

  return { signedIn, userId, clients: signedIn ? clients : null, cloud: () => cloudRef.current, refresh, add };
}
