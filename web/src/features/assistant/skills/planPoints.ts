// Items of the next session's plan, written into the client's latest finished note.
import type { SupabaseClient } from '@supabase/supabase-js';
import { latestReadySessionQuery } from '@/features/quickStart';

export type AddPlanPoint = { status: 'added'; pointId: string; sessionId: string } | { status: 'no_session' } | { status: 'failed' };

export async function addPlanPoint(cloud: SupabaseClient, clientId: string, text: string): Promise<AddPlanPoint> {
  const t = text.trim();
  if (t === '') return { status: 'failed' };
  const uid = (await cloud.auth.getSession()).data.session?.user.id;
  if (!uid) return { status: 'failed' };
  const session = await latestReadySessionQuery(cloud, clientId, 'id');
  if (session.error) return { status: 'failed' };
  const sessionId = (session.data as unknown as { id?: string } | null)?.id;
  if (!sessionId) return { status: 'no_session' };
  const { data, error } = await cloud
    .from('note_points')
    .insert({ therapist_id: uid, session_id: sessionId, block_key: 'nextPlan', text: t, source: 'manual', status: 'accepted', transcript_segment_ids: [] })
    .select('id')
    .single();
  if (error || !data) return { status: 'failed' };
  return { status: 'added', pointId: (data as { id: string }).id, sessionId };
}

/** Soft delete, only while the point is not deleted yet. */
export async function removePlanPoint(cloud: SupabaseClient, pointId: string, now: () => number = Date.now): Promise<boolean> {
  const { data, error } = await cloud
    .from('note_points')
    .update({ deleted_at: new Date(now()).toISOString() })
    .eq('id', pointId)
    .is('deleted_at', null)
    .select('id');
  return !error && Array.isArray(data) && data.length > 0;
}
