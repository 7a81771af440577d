// Books the wait tour's proposed slot in the signed-in user's schedule.
import { isDesktopShell } from '@/desktop/shell';
import { createAppointment, WEEKLY } from '../skills/scheduleOps';
import type { Slot } from './nextSession';

/** Books the proposed slot as a weekly series in the signed-in user's schedule. */
export async function bookWeekly(clientId: string, clientName: string, slot: Slot): Promise<boolean> {
  const { getSupabaseClient } = await import('@/cloud/client');
  const cloud = getSupabaseClient();
  if (!cloud) return false;
  const { data } = await cloud.auth.getSession();
  const userId = data.session?.user.id;
  if (!userId) return false;
  const deps = { cloud, userId, now: () => Date.now(), useCache: isDesktopShell() };
  const r = await createAppointment(deps, clientId, clientName, slot.dateKey, slot.startMin, WEEKLY);
  return r.ok;
}
