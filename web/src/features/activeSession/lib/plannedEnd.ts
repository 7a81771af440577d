// The recording's planned end, sent to the program for its "did the session end?" question.
import type { SupabaseClient } from '@supabase/supabase-js';
import { invokeOr, invokeQuiet } from '@/desktop';
import { clockFromAnswer, plannedEnd } from '@/features/recording';

const CLOCK_TRIES = 30;
const CLOCK_GAP_MS = 1_000;
const PAST_SESSIONS = 20;

/** The start of the running recording, polled once a second until the program knows it. */
export async function recordingStart(alive: () => boolean): Promise<number | null> {
  for (let i = 0; i < CLOCK_TRIES && alive(); i++) {
    const c = clockFromAnswer(await invokeOr<unknown>('recording_clock', undefined, null));
    if (c) return c.startedAtMs;
    await new Promise((r) => setTimeout(r, CLOCK_GAP_MS));
  }
  return null;
}

/** How long the client's last sessions recorded here lasted, in seconds. */
export async function pastDurations(sb: SupabaseClient, clientId: string): Promise<number[] | null> {
  const { data, error } = await sb
    .from('sessions')
    .select('id, session_date, transcripts(duration_seconds)')
    .eq('client_id', clientId)
    .eq('capture_source', 'recording')
    .eq('is_demo', false)
    .order('session_date', { ascending: false })
    .limit(PAST_SESSIONS);
  if (error || !Array.isArray(data)) return null;
  const out: number[] = [];
  for (const row of data as Array<{ transcripts?: unknown }>) {
    const list = Array.isArray(row.transcripts) ? row.transcripts : row.transcripts ? [row.transcripts] : [];
    for (const t of list as Array<{ duration_seconds?: unknown }>) {
      if (typeof t.duration_seconds === 'number' && Number.isFinite(t.duration_seconds)) out.push(t.duration_seconds);
    }
  }
  return out;
}

export interface PlannedEndArgs {
  startedAtMs: number;
  endMs: number;
  fromSchedule: boolean;
}

/** What to send once the start and either the appointment's end or the past durations are known; null before. */
export function plannedEndArgs(startedAtMs: number | null, scheduleEndMs: number | null, pastDurationsSec: number[] | null): PlannedEndArgs | null {
  if (startedAtMs === null || (scheduleEndMs === null && pastDurationsSec === null)) return null;
  const { endMs, fromSchedule } = plannedEnd({ startedAtMs, scheduleEndMs, pastDurationsSec: pastDurationsSec ?? [] });
  return { startedAtMs, endMs, fromSchedule };
}

export function sendPlannedEnd(args: PlannedEndArgs): void {
  invokeQuiet('set_recording_planned_end', { ...args });
}
