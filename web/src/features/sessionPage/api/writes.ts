// The page's writes: note points, free notes, the session row, and the server functions it calls.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { NotePointRow, SessionNoteRow, SummaryPref } from './types';

export interface FnError {
  code: string;
  message: string;
}
export type FnResult<T> = { data: T; error: null } | { data: null; error: FnError };

/** A server function; an error carries the body's "error" code where the service sent one. */
export async function callFn<T>(client: SupabaseClient, name: string, body: Record<string, unknown>, signal?: AbortSignal): Promise<FnResult<T>> {
  try {
    const { data, error } = await client.functions.invoke(name, { body, ...(signal ? { signal } : {}) });
    if (!error) return { data: data as T, error: null };
    let code = 'request_failed';
    let message = error.message ?? 'request failed';
    const ctx = (error as { context?: unknown }).context;
    if (ctx instanceof Response) {
      try {
        const b = (await ctx.clone().json()) as { error?: unknown; message?: unknown };
        if (typeof b.error === 'string') code = b.error;
        if (typeof b.message === 'string') message = b.message;
      } catch {
        /* a body that is not JSON keeps the generic code */
      }
    }
    return { data: null, error: { code, message } };
  } catch (e) {
    return { data: null, error: { code: signal?.aborted ? 'aborted' : 'request_failed', message: String(e) } };
  }
}

const POINT_COLUMNS = '*';

export async function insertNotePoint(client: SupabaseClient, row: { therapist_id: string; session_id: string; block_key: string; text: string }): Promise<NotePointRow | null> {
  const { data, error } = await client
    .from('note_points')
    .insert({ ...row, text: row.text.trim(), source: 'manual', status: 'accepted', transcript_segment_ids: [] })
    .select(POINT_COLUMNS)
    .single();
  return error ? null : (data as NotePointRow);
}

export async function updateNotePointText(client: SupabaseClient, sessionId: string, id: string, text: string): Promise<boolean> {
  const { error } = await client.from('note_points').update({ text, source: 'manual', nli_status: null, nli_min_score: null }).eq('id', id).eq('session_id', sessionId).is('deleted_at', null);
  return !error;
}

export async function softDeleteNotePoint(client: SupabaseClient, sessionId: string, id: string, at: string): Promise<boolean> {
  const { error } = await client.from('note_points').update({ deleted_at: at }).eq('id', id).eq('session_id', sessionId).is('deleted_at', null);
  return !error;
}

/** Clears the deletion; the ids that came back, or null on an error. */
export async function restoreNotePoint(client: SupabaseClient, sessionId: string, id: string): Promise<string[] | null> {
  const { data, error } = await client.from('note_points').update({ deleted_at: null }).eq('id', id).eq('session_id', sessionId).not('deleted_at', 'is', null).select('id');
  return error ? null : ((data ?? []) as { id: string }[]).map((r) => r.id);
}

export async function setSessionMethodology(client: SupabaseClient, sessionId: string, therapistId: string, methodologyId: string | null): Promise<boolean> {
  const { error } = await client.from('sessions').update({ methodology_id: methodologyId }).eq('id', sessionId).eq('therapist_id', therapistId);
  return !error;
}

export async function setSessionTitle(client: SupabaseClient, sessionId: string, therapistId: string, title: string | null): Promise<boolean> {
  const { error } = await client.from('sessions').update({ title }).eq('id', sessionId).eq('therapist_id', therapistId);
  return !error;
}

export async function readSessionFields<K extends string>(client: SupabaseClient, sessionId: string, columns: K): Promise<Record<string, unknown> | null | 'error'> {
  const { data, error } = await client.from('sessions').select(columns).eq('id', sessionId).maybeSingle();
  if (error) return 'error';
  return (data as Record<string, unknown> | null) ?? null;
}

export async function activeTemplateId(client: SupabaseClient): Promise<string | null> {
  const { data } = await client.from('note_templates').select('id').eq('is_active', true).order('created_at', { ascending: true }).limit(1);
  return ((data ?? []) as { id: string }[])[0]?.id ?? null;
}

export type NoteOutcome = 'failed' | 'skipped' | 'produced' | 'empty';

export async function generateNote(client: SupabaseClient, body: Record<string, unknown>): Promise<NoteOutcome> {
  const r = await callFn<{ status?: string; inserted_point_count?: number }>(client, 'generate_note', body);
  if (r.error) return 'failed';
  if (r.data?.status === 'skipped') return 'skipped';
  return (r.data?.inserted_point_count ?? 0) > 0 ? 'produced' : 'empty';
}

export async function saveSummaryPreferences(client: SupabaseClient, rows: readonly SummaryPref[]): Promise<boolean> {
  const r = await callFn(client, 'save_summary_preferences', { preferences: rows });
  return !r.error;
}

// ---- free session notes ----

export async function insertSessionNote(client: SupabaseClient, row: { therapist_id: string; session_id: string; text: string; position: number }): Promise<SessionNoteRow | null> {
  const { data, error } = await client.from('session_notes').insert({ ...row, source: 'manual' }).select('id, text, position, created_at').single();
  return error ? null : (data as SessionNoteRow);
}
export async function updateSessionNote(client: SupabaseClient, id: string, patch: Partial<Pick<SessionNoteRow, 'text' | 'position'>>): Promise<boolean> {
  const { error } = await client.from('session_notes').update(patch).eq('id', id);
  return !error;
}
export async function deleteSessionNote(client: SupabaseClient, id: string): Promise<boolean> {
  const { error } = await client.from('session_notes').delete().eq('id', id);
  return !error;
}
