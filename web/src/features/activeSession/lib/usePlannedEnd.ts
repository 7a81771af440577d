// Sends the recording's planned end once its start and either the appointment's end or the client's usual length are known.
import { useEffect, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { isDesktopShell } from '@/desktop';
import { pastDurations, plannedEndArgs, recordingStart, sendPlannedEnd } from './plannedEnd';

/** scheduleEndMs: the end of the client's appointment held now (null or undefined when none is known). */
export function usePlannedEnd(cloud: () => SupabaseClient | null, clientId: string | null, scheduleEndMs: number | null | undefined): void {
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
  const end = typeof scheduleEndMs === 'number' ? scheduleEndMs : null;
  useEffect(() => {
    const args = plannedEndArgs(startedAtMs, end, durations);
    if (args) sendPlannedEnd(args);
  }, [startedAtMs, durations, end]);
}
