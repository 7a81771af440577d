// Sends the recording's planned end once its start and the client's usual length are known.
import { useEffect, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { isDesktopShell } from '@/desktop';
import { pastDurations, recordingStart, sendPlannedEnd } from './plannedEnd';

export function usePlannedEnd(cloud: () => SupabaseClient | null, clientId: string | null): void {
  const [startedAtMs, setStarted] = useState<number | null>(null);
  const [durations, setDurations] = useState<number[] | null>(null);
  useEffect(() => {
    if (!isDesktopShell()) return;
    let live = true;
    void recordingStart(() => live).then((t) => live && setStarted(t));
    return () => {
      live = false;
    };
  }, []);
  useEffect(() => {
    setDurations(null);
    const sb = cloud();
    if (!clientId || !sb) return;
    let live = true;
    void pastDurations(sb, clientId)
      .catch(() => null)
      .then((d) => live && setDurations(d));
    return () => {
      live = false;
    };
  }, [cloud, clientId]);
  useEffect(() => {
    if (startedAtMs !== null && durations !== null) sendPlannedEnd(startedAtMs, null, durations);
  }, [startedAtMs, durations]);
}
