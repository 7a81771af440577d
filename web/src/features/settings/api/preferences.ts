// Preference reads and writes at the cloud service: profile languages and zone, e-mail opt-out, vocabulary.
import type { SupabaseClient } from '@supabase/supabase-js';

export type LanguageProfile = { transcription_language: string; summary_language: string; timezone: string | null };

export async function readLanguageProfile(client: SupabaseClient, userId: string): Promise<LanguageProfile | null> {
  const { data, error } = await client.from('therapist_profiles').select('transcription_language, summary_language, timezone').eq('id', userId).maybeSingle();
  if (error) return null;
  const r = (data ?? {}) as Partial<LanguageProfile>;
  return { transcription_language: r.transcription_language || 'multi', summary_language: r.summary_language || 'auto', timezone: r.timezone ?? null };
}

export async function writeProfileColumn(client: SupabaseClient, userId: string, column: keyof LanguageProfile, value: string): Promise<{ error: unknown }> {
  const { error } = await client.from('therapist_profiles').update({ [column]: value }).eq('id', userId);
  return { error };
}

/** Whether lifecycle e-mails are on: no opt-out time stored. */
export async function lifecycleOn(client: SupabaseClient, userId: string): Promise<boolean> {
  const { data } = await client.from('email_preferences').select('lifecycle_opt_out_at').eq('user_id', userId).maybeSingle();
  return !(data as { lifecycle_opt_out_at?: string | null } | null)?.lifecycle_opt_out_at;
}

export async function setLifecycle(client: SupabaseClient, on: boolean): Promise<{ error: unknown }> {
  const { error } = await client.rpc('set_email_opt_out', { p_category: 'lifecycle', p_opt_out: !on });
  return { error };
}

export type Term = { id: string; term: string };

export async function loadVocabulary(client: SupabaseClient): Promise<{ terms: Term[]; names: string[] }> {
  const [t, c] = await Promise.all([
    client.from('therapist_vocab').select('id, term').order('created_at', { ascending: true }),
    client.from('clients').select('display_name'),
  ]);
  if (t.error) throw new Error('vocabulary_load_failed');
  return {
    terms: (t.data ?? []) as Term[],
    names: ((c.data ?? []) as Array<{ display_name: string | null }>).map((r) => r.display_name ?? '').filter(Boolean),
  };
}

/** Inserts a term; a term already stored (unique violation) counts as added and returns null. */
export async function addTerm(client: SupabaseClient, userId: string, term: string): Promise<{ added: Term | null; error: boolean }> {
  const { data, error } = await client.from('therapist_vocab').insert({ therapist_id: userId, term }).select('id, term').single();
  if (error) return { added: null, error: error.code !== '23505' };
  return { added: data as Term, error: false };
}

export async function removeTerm(client: SupabaseClient, id: string): Promise<boolean> {
  const { error } = await client.from('therapist_vocab').delete().eq('id', id);
  return !error;
}
