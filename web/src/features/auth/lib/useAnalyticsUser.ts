import { useEffect, useRef } from 'react';
import { hashUserId, resetAnalytics, setAnalyticsUser } from '@/analytics';
import { loadFlags, resetFlags } from '@/analytics/flags';

/** Pages that learn the session tell analytics and flags who the user is (or that nobody is). */
export function useAnalyticsUser(userId: string | null, known: boolean): void {
  const last = useRef<string | null | undefined>(undefined);
  useEffect(() => {
    if (!known || last.current === userId) return;
    const had = last.current;
    last.current = userId;
    if (!userId) {
      if (had) {
        resetAnalytics();
        resetFlags();
      }
      return;
    }
    void hashUserId(userId).then((id) => {
      if (!id || last.current !== userId) return;
      setAnalyticsUser(id);
      void loadFlags(id);
    });
  }, [userId, known]);
}
