// What the history import reads and writes at the service when its host gives nothing else.
import { getSupabaseClient } from '@/cloud/client';
import { createClientQuick, fetchPickerClients } from '@/features/clients';
import { dateKey } from './grouping';

export async function loadHistoryData(): Promise<{ therapistName: string; clients: { id: string; name: string }[]; sessions: { clientId: string; date: string }[] }> {
  const c = getSupabaseClient();
  if (!c) return { therapistName: '', clients: [], sessions: [] };
  const uid = (await c.auth.getSession()).data.session?.user?.id ?? null;
  const [therapist, clients, sessions] = await Promise.all([
    uid ? c.from('therapists').select('full_name').eq('user_id', uid).maybeSingle() : Promise.resolve({ data: null }),
    fetchPickerClients(c).catch(() => []),
    c.from('sessions').select('client_id,session_date,created_at').order('created_at', { ascending: false }).limit(1000),
  ]);
  const rows = ((sessions as { data: unknown }).data ?? []) as { client_id: string | null; session_date: string | null; created_at: string | null }[];
  return {
    therapistName: String((therapist.data as { full_name?: unknown } | null)?.full_name ?? ''),
    clients: clients.map((x) => ({ id: x.id, name: x.displayName })),
    sessions: rows
      .filter((r) => r.client_id)
      .map((r) => ({ clientId: r.client_id!, date: r.session_date ?? (r.created_at ? dateKey(Date.parse(r.created_at)) : '') })),
  };
}

export async function createHistoryClient(name: string): Promise<string | null> {
  const c = getSupabaseClient();
  if (!c) return null;
  return (await createClientQuick(c, name))?.id ?? null;
}

export async function readSessionStatuses(ids: string[]): Promise<Map<string, string>> {
  const c = getSupabaseClient();
  if (!c || ids.length === 0) return new Map();
  const { data, error } = await c.from('sessions').select('id,status').in('id', ids);
  if (error) return new Map();
  return new Map(((data ?? []) as { id: string; status: string | null }[]).map((r) => [r.id, r.status ?? '']));
}

export async function readSessionStatus(id: string): Promise<string | null> {
  return (await readSessionStatuses([id])).get(id) ?? null;
}

export async function setSessionDate(id: string, date: string): Promise<void> {
  const c = getSupabaseClient();
  if (!c) return;
  const { error } = await c.from('sessions').update({ session_date: date }).eq('id', id);
  if (error) throw new Error(error.message);
}
