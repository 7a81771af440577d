// The count on the schedule's navigation item, kept while the schedule itself is not shown.
import { useCallback, useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { isDesktopShell } from '@/desktop';
import { todayKey } from './dates';
import { pendingBadgeCount } from './pageItems';
import { ScheduleStore } from './store';

export interface ScheduleBadge {
  count: number;
  /** The shown schedule page's own count; null when it closes. */
  report: (count: number | null) => void;
}

/** Without a client or user (or with the schedule off) the count is 0 and nothing is loaded. */
export function useScheduleBadge(client: SupabaseClient | null, userId: string | null): ScheduleBadge {
  const store = useMemo(() => new ScheduleStore({ client, userId, useCache: isDesktopShell(), bookingRequests: !!client && !!userId }), [client, userId]);
  useEffect(() => store.start(), [store]);
  const state = useSyncExternalStore(
    (l) => store.subscribe(l),
    () => store.snapshot,
    () => store.snapshot,
  );
  const [fromPage, setFromPage] = useState<number | null>(null);
  const today = todayKey();
  const own = useMemo(() => pendingBadgeCount(state.data, state.bookingRequests, today), [state.data, state.bookingRequests, today]);
  const report = useCallback(
    (count: number | null) => {
      setFromPage(count);
      store.setPaused(count !== null);
      // The page may have changed the schedule: read it again once the page is gone.
      if (count === null) {
        void store.reload();
        void store.refreshBookingRequests();
      }
    },
    [store],
  );
  return { count: fromPage ?? own, report };
}
