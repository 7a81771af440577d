// The client of the appointment being held now, for the recording client.
import { within } from '@/lib/within';
import type { SupabaseClient } from '@supabase/supabase-js';
import { fetchPickerClients, type PickerClient, type PickerListStore } from '@/features/clients';
import { currentClientId } from '../lib/current';
import { deviceTimeZone, nowMinute, todayKey } from '../lib/dates';
import { loadSchedule } from './service';

export { HANDOFF_VALID_MS, RecordingTargetHandoff, recordingTargetHandoff } from '../lib/recordingTarget';

export const LOOKUP_WAIT_MS = 1500;

/** The signed-in user's current client as a picker record, or null (also when the schedule is slow). */
export async function lookupCurrentClient(
  client: SupabaseClient,
  options: { pickerList?: PickerListStore; nowMs?: number; zone?: string } = {},
): Promise<PickerClient | null> {
  try {
    const { data } = await client.auth.getSession();
    const uid = data.session?.user.id;
    if (!uid) return null;
    const loaded = await within(loadSchedule(client, uid), LOOKUP_WAIT_MS);
    if (!loaded) return null;
    const now = options.nowMs ?? Date.now();
    const zone = options.zone ?? deviceTimeZone();
    const id = currentClientId(loaded.data, todayKey(now, zone), nowMinute(now, zone));
    if (!id) return null;
    const list = options.pickerList
      ? options.pickerList.isFresh()
        ? options.pickerList.current()
        : await options.pickerList.refresh()
      : await fetchPickerClients(client, { includeAvatars: false });
    return list.find((c) => c.id === id) ?? null;
  } catch {
    return null;
  }
}
