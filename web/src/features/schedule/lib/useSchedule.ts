// The schedule store of one screen as a React hook.
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { isDesktopShell } from '@/desktop';
import { bookingConflicts } from '../api/bookingRequests';
import { defaultCurrency } from './currency';
import * as P from './prefs';
import { ScheduleStore } from './store';

export interface UseScheduleOptions {
  client: SupabaseClient | null;
  userId: string | null;
  locale: string;
  systemLocale?: string | null;
  /** Whether this screen shows clients' booking requests. */
  bookingRequests?: boolean;
  onError?: (e: unknown) => void;
}

export function useSchedule(opts: UseScheduleOptions) {
  const { client, userId, onError } = opts;
  const wantsRequests = opts.bookingRequests === true;
  const store = useMemo(
    () => new ScheduleStore({ client, userId, useCache: isDesktopShell(), bookingRequests: wantsRequests, onError }),
    [client, userId, wantsRequests, onError],
  );
  useEffect(() => store.start(), [store]);
  const state = useSyncExternalStore(
    (l) => store.subscribe(l),
    () => store.snapshot,
    () => store.snapshot,
  );
  const conflicts = useMemo(() => bookingConflicts(state.data, state.bookingRequests), [state.data, state.bookingRequests]);
  const [prefs, setPrefs] = useState(() => P.readPrefs(defaultCurrency(opts.locale, opts.systemLocale ?? null)));
  const update = (next: P.SchedulePrefs) => {
    setPrefs(next);
    P.writePrefs(next);
  };
  return {
    ...state,
    bookingConflicts: conflicts,
    refreshBookingRequests: store.refreshBookingRequests.bind(store),
    prefs,
    mutations: {
      create: store.create.bind(store),
      edit: store.edit.bind(store),
      remove: store.remove.bind(store),
      move: store.move.bind(store),
      setStatus: store.setStatus.bind(store),
    },
    saveSettings: store.saveSettings.bind(store),
    reload: store.reload.bind(store),
    setView: (view: P.ScheduleView) => update({ ...prefs, view }),
    setSecondaryTz: (secondaryTz: string | null) => update({ ...prefs, secondaryTz }),
    setEnabledCurrencies: (chosen: string[]) => update(P.setEnabledCurrencies(prefs, chosen)),
    setCurrency: (currency: string) => update(P.setEnabledCurrencies({ ...prefs, currency }, [currency, ...prefs.enabledCurrencies])),
    rememberLocation: (a: string) => update(P.rememberLocation(prefs, a)),
    forgetLocation: (a: string) => update(P.forgetLocation(prefs, a)),
  };
}

/** What the appointment editor takes from the schedule: grid step, currencies and remembered addresses. */
export function editorSettings(sched: ReturnType<typeof useSchedule>) {
  return {
    stepMin: sched.settings.gridStepMin,
    currency: sched.prefs.currency,
    currencies: sched.prefs.enabledCurrencies,
    addresses: sched.prefs.locations,
    onCurrency: sched.setCurrency,
    onForgetAddress: sched.forgetLocation,
  };
}
