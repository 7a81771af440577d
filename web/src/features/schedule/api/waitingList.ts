// The number of people waiting for a free time who have not been told of one yet.
import type { SupabaseClient } from '@supabase/supabase-js';

export async function waitingListCount(client: SupabaseClient, therapistId: string): Promise<number> {
  const { count, error } = await client.from('booking_waitlist').select('id', { count: 'exact', head: true }).eq('therapist_id', therapistId).is('notified_at', null);
  if (error) throw new Error(error.message || 'waitlist_failed');
  return count ?? 0;
}
