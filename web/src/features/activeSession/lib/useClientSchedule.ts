// The client's schedule as the active session page shows and uses it.
import { useEffect, useState, useSyncExternalStore } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { nowMinute, sectionSwitches, todayKey, type ScheduleData } from '@/features/schedule';
import { appointmentLabel, currentAppointmentEnd, nextAppointment, readSchedule } from './clientSchedule';

export interface ClientSchedule {
  /** Whether the therapist uses the schedule section. */
  enabled: boolean;
  /** The end of the client's appointment held now: undefined while unknown, null when there is none. */
  currentEndMs: number | null | undefined;
  /** "<date>, <time>" of the client's next appointment, or null. */
  nextLabel: string | null;
  /** The signed-in therapist, once known. */
  userId: string | null;
  /** Reads the schedule again (after an appointment was added). */
  reload: () => void;
}

const sectionState = () => sectionSwitches.state;

export function useClientSchedule(cloud: () => SupabaseClient | null, clientId: string | null, locale: string): ClientSchedule {
  const enabled = useSyncExternalStore((l) => sectionSwitches.subscribe(l), sectionState, sectionState).schedule;
  const [data, setData] = useState<ScheduleData | null | undefined>(undefined);
  const [generation, setGeneration] = useState(0);
  const [userId, setUserId] = useState<string | null>(null);
  useEffect(() => {
    const sb = cloud();
    if (!sb) return;
    void sb.auth.getSession().then(({ data: d }) => {
      const uid = d.session?.user.id;
      setUserId(uid ?? null);
      if (uid) void sectionSwitches.load(sb, uid);
    });
  }, [cloud]);
  useEffect(() => {
    setData(undefined);
    const sb = cloud();
    if (!clientId || !sb) {
      setData(null);
      return;
    }
    let live = true;
    readSchedule(sb)
      .catch(() => null)
      .then((d) => live && setData(d));
    return () => {
      live = false;
    };
  }, [cloud, clientId, generation]);
  const now = Date.now();
  const today = todayKey(now);
  const currentEndMs = data === undefined ? undefined : data && clientId ? currentAppointmentEnd(data, clientId, today, now) : null;
  const next = data && clientId ? nextAppointment(data, clientId, today, nowMinute(now)) : null;
  return { enabled, currentEndMs, nextLabel: next ? appointmentLabel(next, locale) : null, userId, reload: () => setGeneration((g) => g + 1) };
}
