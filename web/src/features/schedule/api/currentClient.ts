// The client of the appointment being held now, for the recording client; and the one-shot hand-off
// of a client chosen for the next recording.
import type { SupabaseClient } from '@supabase/supabase-js';
import { fetchPickerClients, type PickerClient, type PickerListStore } from '@/features/clients';
import { currentClientId } from '../lib/current';
import { deviceTimeZone, nowMinute, todayKey } from '../lib/dates';
import { loadSchedule } from './service';

export const LOOKUP_WAIT_MS = 1500;
export const HANDOFF_VALID_MS = 30_000;

function within<T>(p: Promise<T>, ms: number): Promise<T | null> {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), ms);
    p.then(
      (v) => {
        clearTimeout(timer);
        resolve(v);
      },
      () => {
        clearTimeout(timer);
        resolve(null);
      },
    );
  });
}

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

/** A client id remembered for the next recording: taken once, valid for 30 s. */
export class RecordingTargetHandoff {
  private held: { clientId: string; at: number } | null = null;

  constructor(private readonly now: () => number = Date.now) {}

  remember(clientId: string): void {
    this.held = { clientId, at: this.now() };
  }

  take(): string | null {
    const h = this.held;
    this.held = null;
    if (!h || this.now() - h.at > HANDOFF_VALID_MS) return null;
    return h.clientId;
  }
}
export const recordingTargetHandoff = new RecordingTargetHandoff();
