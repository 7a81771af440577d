// The few note operations the main window needs for dictated thoughts.
import type { SupabaseClient } from '@supabase/supabase-js';

export const NOTE_POINTS_CHANGED = 'vantor:note-points-changed';

/** The first block of the session's latest note, "context" when the note names none. */
export function firstBlockKey(blockSet: unknown): string {
  const first = Array.isArray(blockSet) ? blockSet[0] : null;
  if (typeof first === 'string' && first) return first;
  if (first && typeof first === 'object' && typeof (first as { key?: unknown }).key === 'string') return (first as { key: string }).key;
  return 'context';
}

export async function addPointsToSession(sb: SupabaseClient, sessionId: string, texts: string[]): Promise<boolean> {
  const clean = texts.map((t) => t.trim()).filter(Boolean);
  if (clean.length === 0) return false;
  const uid = (await sb.auth.getSession()).data.session?.user.id;
  if (!uid) return false;
  const note = await sb.from('notes').select('block_set').eq('session_id', sessionId).order('generated_at', { ascending: false }).limit(1).maybeSingle();
  if (note.error) return false;
  const block_key = firstBlockKey((note.data as { block_set?: unknown } | null)?.block_set);
  const rows = clean.map((text) => ({ therapist_id: uid, session_id: sessionId, block_key, text, source: 'manual', status: 'accepted', transcript_segment_ids: [] }));
  const { error } = await sb.from('note_points').insert(rows);
  if (error) return false;
  try {
    window.dispatchEvent(new CustomEvent(NOTE_POINTS_CHANGED, { detail: { sessionId } }));
  } catch {
    /* no window */
  }
  return true;
}

export async function sessionExists(sb: SupabaseClient, sessionId: string): Promise<boolean | null> {
  const { data, error } = await sb.from('sessions').select('id').eq('id', sessionId).maybeSingle();
  return error ? null : !!data;
}

/** The query for the client's newest session whose note is finished, with the given columns. */
export function latestReadySessionQuery(sb: SupabaseClient, clientId: string, columns: string) {
  return sb
    .from('sessions')
    .select(columns)
    .eq('client_id', clientId)
    .eq('status', 'ready')
    .eq('note_status', 'ready')
    .order('session_date', { ascending: false })
    .order('created_at', { ascending: false })
    .limit(1)
    .maybeSingle();
}

export async function latestReadySession(sb: SupabaseClient, clientId: string): Promise<string | null> {
  const { data, error } = await latestReadySessionQuery(sb, clientId, 'id');
  return error || !data ? null : (data as unknown as { id: string }).id;
}
