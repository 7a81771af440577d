// One account store per page, following the signed-in user, reloaded when clients change elsewhere.
import { useEffect, useMemo, useSyncExternalStore } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { listen } from '@/desktop';
import { CLIENTS_CHANGED_APP_EVENT, CLIENTS_EMITTED_EVENT, announceClientsChanged } from '@/features/clients';
import { loadSchedule, scheduleMutations, sendSteps, todayKey } from '@/features/schedule';
import { track } from '@/analytics';
import { AccountStore, type AccountDeps, type ScheduleUndo } from './accountStore';

/** Clears upcoming appointments of a client and hands back the way to undo it. */
async function clearUpcoming(client: SupabaseClient, therapistId: string, clientId: string): Promise<ScheduleUndo | null> {
  const { data } = await loadSchedule(client, therapistId);
  const m = scheduleMutations.clearUpcomingForClient(data, clientId, todayKey(), Date.now(), () => crypto.randomUUID());
  if (m.steps.length === 0) return null;
  await sendSteps(client, therapistId, m.steps);
  const undo = m.steps.map((s) => ({ write: s.undo, undo: s.write })).reverse();
  return () => sendSteps(client, therapistId, undo);
}

export function useAccount(
  client: SupabaseClient | null,
  userId: string | null,
  deps: Pick<AccountDeps, 'strings' | 'loadFailedText' | 'navigate' | 'log'> & { useClientsSnapshot?: boolean },
): AccountStore | null {
  const store = useMemo(() => {
    if (!client) return null;
    return new AccountStore({
      client,
      strings: () => deps.strings(),
      loadFailedText: () => deps.loadFailedText(),
      navigate: (p) => deps.navigate(p),
      log: (l) => deps.log(l),
      track,
      announce: () => announceClientsChanged(),
      clearUpcoming: (clientId) => (userId ? clearUpcoming(client, userId, clientId) : Promise.resolve(null)),
      useClientsSnapshot: deps.useClientsSnapshot,
    });
    // The callbacks read the latest values through the deps object the caller keeps current.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [client]);

  useEffect(() => {
    if (!store) return;
    store.setUser(userId);
    if (userId) void store.load();
  }, [store, userId]);

  // Another window (or this one) changed the clients: load again.
  useEffect(() => {
    if (!store || !userId) return;
    const reload = () => void store.load();
    const offApp = listen(CLIENTS_CHANGED_APP_EVENT, reload);
    window.addEventListener(CLIENTS_EMITTED_EVENT, reload);
    const refresh = () => void store.refreshAvatars();
    const timer = setInterval(refresh, 600_000);
    const onVisible = () => document.visibilityState === 'visible' && refresh();
    window.addEventListener('focus', refresh);
    document.addEventListener('visibilitychange', onVisible);
    return () => {
      offApp();
      window.removeEventListener(CLIENTS_EMITTED_EVENT, reload);
      clearInterval(timer);
      window.removeEventListener('focus', refresh);
      document.removeEventListener('visibilitychange', onVisible);
    };
  }, [store, userId]);
  return store;
}

const EMPTY_SUB = () => () => undefined;

export function useAccountState(store: AccountStore | null) {
  return useSyncExternalStore(store?.subscribe ?? EMPTY_SUB, () => store?.get() ?? null, () => null);
}
