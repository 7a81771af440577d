// Sessions whose transcript is ready but whose note was never written get one, quietly, once per page.
import type { SupabaseClient } from '@supabase/supabase-js';
import { callFunction } from '@/cloud/client';

export const BACKFILL_LIMIT = 8;

interface Candidate {
  sessionId: string;
  transcriptId: string;
}

function candidatesOf(data: unknown): Candidate[] {
  if (!Array.isArray(data)) return [];
  return data.flatMap((r: Record<string, unknown>) =>
    r && typeof r.session_id === 'string' && typeof r.transcript_id === 'string' ? [{ sessionId: r.session_id, transcriptId: r.transcript_id }] : [],
  );
}

/** Runs the sweep; every failure goes to `log` and none stops the page. Answers how many notes were asked for. */
export async function noteBackfillSweep(client: SupabaseClient, log: (line: string) => void): Promise<number> {
  try {
    const t = await client.from('note_templates').select('id').eq('is_active', true).order('created_at', { ascending: true }).limit(1);
    if (t.error) throw new Error(t.error.message);
    const templateId = (t.data as Array<{ id: string }> | null)?.[0]?.id;
    if (!templateId) return 0;
    const c = await client.rpc('list_empty_note_candidates', { p_limit: BACKFILL_LIMIT });
    if (c.error) throw new Error(c.error.message);
    let asked = 0;
    // One after another: the note writer is slow and these are not urgent.
    for (const cand of candidatesOf(c.data)) {
      const r = await callFunction('generate_note', { session_id: cand.sessionId, transcript_id: cand.transcriptId, note_template_id: templateId, auto: true }, undefined, client);
      if (r.error) log(`note_backfill_generate_failed session=${cand.sessionId} code=${r.error.code}`);
      else asked += 1;
    }
    return asked;
  } catch (e) {
    log(`note_backfill_sweep_failed ${e instanceof Error ? e.message : String(e)}`);
    return 0;
  }
}
