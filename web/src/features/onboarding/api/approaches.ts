// The therapist's approaches are replaced without a moment where a failure leaves none: the new
// rows go in first, the ones no longer chosen leave after.
import type { SupabaseClient } from '@supabase/supabase-js';

/** null when saved; otherwise the failing step's message. Old rows stay until the new ones are stored. */
export async function replaceApproaches(client: SupabaseClient, userId: string, ids: readonly string[]): Promise<string | null> {
  const have = await client.from('user_methodologies').select('methodology_id').eq('user_id', userId);
  if (have.error) return have.error.message;
  const current = new Set(((have.data ?? []) as Array<{ methodology_id: string }>).map((r) => r.methodology_id));
  const wanted = [...new Set(ids)];
  const fresh = wanted.filter((id) => !current.has(id));
  if (fresh.length > 0) {
    const ins = await client.from('user_methodologies').insert(fresh.map((id) => ({ user_id: userId, methodology_id: id })));
    if (ins.error) return ins.error.message;
  }
  const gone = [...current].filter((id) => !wanted.includes(id));
  if (gone.length > 0) {
    const del = await client.from('user_methodologies').delete().eq('user_id', userId).in('methodology_id', gone);
    if (del.error) return del.error.message;
  }
  return null;
}
