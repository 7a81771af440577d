// The clients the schedule names and books, with the ids of archived ones.
import type { SupabaseClient } from '@supabase/supabase-js';

export interface ScheduleClients {
  active: Array<{ id: string; name: string; avatarUrl: string | null }>;
  archivedIds: string[];
}

export async function fetchScheduleClients(client: SupabaseClient): Promise<ScheduleClients> {
  const { data, error } = await client.from('clients').select('id, display_name, archived_at').order('created_at', { ascending: true });
  if (error) throw new Error(error.message || 'clients_failed');
  const rows = (data ?? []) as Array<{ id: string; display_name: string | null; archived_at: string | null }>;
  return {
    active: rows.filter((r) => !r.archived_at).map((r) => ({ id: r.id, name: r.display_name ?? '', avatarUrl: null })),
    archivedIds: rows.filter((r) => r.archived_at).map((r) => r.id),
  };
}
