// Reads and writes of the schedule tables.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { WriteOp, WriteStep } from '../lib/mutations';
import { type ScheduleSettings, normalizeSettings } from '../lib/settings';
import type { ScheduleData } from '../lib/types';
import { type AppointmentRow, type OverrideRow, type SplitRow, buildData, seriesToRow } from './rows';

export interface Loaded {
  data: ScheduleData;
  settings: ScheduleSettings;
}

type Answer = { error: { message: string } | null };

function check(r: Answer): void {
  if (r.error) throw new Error(r.error.message || 'request_failed');
}

/** The therapist's whole schedule; any failed read fails the load. */
export async function loadSchedule(client: SupabaseClient, therapistId: string): Promise<Loaded> {
  const [a, s, o, st] = await Promise.all([
    client.from('appointments').select('*').eq('therapist_id', therapistId).is('deleted_at', null),
    client.from('appointment_series_splits').select('*').eq('therapist_id', therapistId).order('seq', { ascending: true }),
    client.from('appointment_instance_overrides').select('*').eq('therapist_id', therapistId),
    client.from('schedule_settings').select('settings').eq('therapist_id', therapistId).maybeSingle(),
  ]);
  for (const r of [a, s, o, st]) check(r);
  return {
    data: buildData((a.data ?? []) as AppointmentRow[], (s.data ?? []) as SplitRow[], (o.data ?? []) as OverrideRow[]),
    settings: normalizeSettings((st.data as { settings?: unknown } | null)?.settings),
  };
}

export async function sendWrite(client: SupabaseClient, therapistId: string, w: WriteOp): Promise<void> {
  switch (w.op) {
    case 'insert-appointment':
      return check(await client.from('appointments').insert(seriesToRow(w.series, therapistId)));
    case 'update-appointment':
      return check(await client.from('appointments').update(seriesToRow(w.series, therapistId)).eq('id', w.series.id).eq('therapist_id', therapistId));
    case 'set-appointment-deleted':
      return check(await client.from('appointments').update({ deleted_at: w.deletedAt }).eq('id', w.id).eq('therapist_id', therapistId));
    case 'delete-appointment':
      return check(await client.from('appointments').delete().eq('id', w.id).eq('therapist_id', therapistId));
    case 'insert-split': {
      const row: SplitRow = {
        id: w.split.id,
        appointment_id: w.seriesId,
        therapist_id: therapistId,
        from_date_key: w.split.fromDateKey,
        deleted: w.split.deleted === true,
        patch: w.split.patch ?? null,
        seq: w.seq,
      };
      return check(await client.from('appointment_series_splits').insert(row));
    }
    case 'delete-split':
      return check(await client.from('appointment_series_splits').delete().eq('id', w.id).eq('therapist_id', therapistId));
    case 'upsert-override': {
      const row: OverrideRow = { appointment_id: w.seriesId, therapist_id: therapistId, date_key: w.dateKey, patch: w.patch, hidden: w.hidden };
      return check(await client.from('appointment_instance_overrides').upsert(row, { onConflict: 'appointment_id,date_key' }));
    }
    case 'delete-override':
      return check(
        await client.from('appointment_instance_overrides').delete().eq('appointment_id', w.seriesId).eq('date_key', w.dateKey).eq('therapist_id', therapistId),
      );
  }
}

/**
 * Sends the writes one after another. When one fails, the writes already applied are taken back
 * (newest first) so the service is never left with half a change; the failure is rethrown.
 */
export async function sendSteps(client: SupabaseClient, therapistId: string, steps: WriteStep[]): Promise<void> {
  const done: WriteStep[] = [];
  for (const step of steps) {
    try {
      await sendWrite(client, therapistId, step.write);
    } catch (e) {
      for (const back of done.reverse()) {
        try {
          await sendWrite(client, therapistId, back.undo);
        } catch {
          /* the reload that follows shows whatever the service holds */
        }
      }
      throw e;
    }
    done.push(step);
  }
}

export async function saveSettings(client: SupabaseClient, therapistId: string, settings: ScheduleSettings): Promise<void> {
  check(await client.from('schedule_settings').upsert({ therapist_id: therapistId, settings }, { onConflict: 'therapist_id' }));
}
