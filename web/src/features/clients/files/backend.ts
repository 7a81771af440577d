// The files chain's calls on the cloud client.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { ClientFileRow } from '../api/pageData';
import type { CallResult, FilesBackend } from './uploadChain';

async function errorOf(error: unknown): Promise<{ code: string; status?: number }> {
  const ctx = (error as { context?: unknown }).context;
  if (ctx instanceof Response) {
    const body = (await ctx.clone().json().catch(() => ({}))) as { error?: unknown };
    return { code: typeof body.error === 'string' ? body.error : 'request_failed', status: ctx.status };
  }
  return { code: 'request_failed' };
}

export function filesBackend(sb: SupabaseClient): FilesBackend {
  return {
    async insertRow(row) {
      const { data, error } = await sb.from('client_files').insert(row).select('*').single();
      return error ? null : (data as ClientFileRow);
    },
    async uploadObject(bucket, path, file, contentType) {
      const { error } = await sb.storage.from(bucket).upload(path, file, { contentType, upsert: false });
      return !error;
    },
    async removeObject(bucket, path) {
      const { error } = await sb.storage.from(bucket).remove([path]);
      return !error;
    },
    async deleteRow(id) {
      const { data: s } = await sb.auth.getSession();
      const uid = s.session?.user.id;
      if (!uid) return false;
      const { error } = await sb.from('client_files').delete().eq('id', id).eq('therapist_id', uid);
      return !error;
    },
    async call<T>(name: string, body: Record<string, unknown>): Promise<CallResult<T>> {
      try {
        const { data, error } = await sb.functions.invoke(name, { body });
        if (!error) return { data: data as T, error: null };
        return { data: null, error: await errorOf(error) };
      } catch {
        return { data: null, error: { code: 'request_failed' } };
      }
    },
    async refreshSession() {
      await sb.auth.refreshSession().catch(() => undefined);
    },
    async readStatus(id) {
      const { data, error } = await sb.from('client_files').select('status, failure_code').eq('id', id).maybeSingle();
      return error || !data ? null : (data as { status: string; failure_code: string | null });
    },
    sleep: (ms) => new Promise((r) => setTimeout(r, ms)),
  };
}
