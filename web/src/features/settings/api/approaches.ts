// Writing the therapist's approaches so that a failure never leaves them empty.
import type { SupabaseClient } from '@supabase/supabase-js';
import { approachChanges } from '../lib/approaches';

export class ApproachesError extends Error {
  constructor(readonly code: 'approaches_empty' | 'approaches_save_failed') {
    super(code);
  }
}

/**
 * Added rows go in first and removed rows go after, so a failure at any step leaves a superset of
 * one of the two sets on the service, never an empty set.
 */
export async function saveApproaches(client: SupabaseClient, userId: string, before: readonly string[], after: readonly string[]): Promise<void> {
  if (after.length === 0) throw new ApproachesError('approaches_empty');
  const { added, removed } = approachChanges(before, after);
  if (added.length) {
    const r = await client
      .from('user_methodologies')
      .upsert(
        added.map((id) => ({ user_id: userId, methodology_id: id })),
        { onConflict: 'user_id,methodology_id', ignoreDuplicates: true },
      );
    if (r.error) throw new ApproachesError('approaches_save_failed');
  }
  if (removed.length) {
    const r = await client.from('user_methodologies').delete().eq('user_id', userId).in('methodology_id', removed);
    if (r.error) throw new ApproachesError('approaches_save_failed');
  }
}
