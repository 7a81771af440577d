// The account section's reads and writes at the cloud service.
import type { SupabaseClient } from '@supabase/supabase-js';

export type Profile = Record<string, unknown>;
export type Methodology = { id: string; name: string; slug: string | null };

export interface AccountData {
  profile: Profile | null;
  methodologies: Methodology[];
  methodologyIds: string[];
}

/** The profile row, the approaches offered and the user's own, read together. */
export async function loadAccount(client: SupabaseClient, userId: string): Promise<AccountData> {
  const [p, m, mine] = await Promise.all([
    client.from('therapist_profiles').select('*').eq('id', userId).maybeSingle(),
    client.from('methodologies').select('*').order('sort_order', { ascending: true }),
    client.from('user_methodologies').select('methodology_id').eq('user_id', userId),
  ]);
  if (p.error || m.error || mine.error) throw new Error('account_load_failed');
  const methodologies = ((m.data ?? []) as Array<Record<string, unknown>>).map((r) => ({
    id: String(r.id),
    name: String(r.name ?? r.slug ?? r.id),
    slug: typeof r.slug === 'string' ? r.slug : null,
  }));
  return {
    profile: (p.data as Profile | null) ?? null,
    methodologies,
    methodologyIds: ((mine.data ?? []) as Array<{ methodology_id: string }>).map((r) => r.methodology_id),
  };
}

export async function updateProfile(client: SupabaseClient, userId: string, patch: Profile): Promise<{ error: { code?: string; message?: string } | null }> {
  const { error } = await client.from('therapist_profiles').update(patch).eq('id', userId);
  return { error };
}

export type DeleteAccountError = 'account_delete_unavailable' | 'therapist_profile_required' | 'account_delete_failed';

/** Asks the service to delete the account; null when it did. */
export async function deleteAccount(client: SupabaseClient): Promise<DeleteAccountError | null> {
  try {
    const { error } = await client.functions.invoke('delete_account', { body: {} });
    if (!error) return null;
    const ctx = (error as { context?: { status?: number; json?: () => Promise<unknown> } }).context;
    let code = '';
    let message = String((error as { message?: string }).message ?? '');
    try {
      const body = (await ctx?.json?.()) as { code?: string; message?: string } | undefined;
      code = body?.code ?? '';
      message = `${message} ${body?.message ?? ''}`;
    } catch {
      /* no body */
    }
    if (ctx?.status === 404 || code === 'NOT_FOUND' || /function not found|not_found/i.test(message)) return 'account_delete_unavailable';
    if (code === 'therapist_profile_required') return 'therapist_profile_required';
    return 'account_delete_failed';
  } catch {
    return 'account_delete_failed';
  }
}

/** The city and languages as stored: city cut to 100, at most 10 languages each cut to `maxLanguage`. */
export function cityAndLanguages(city: string, languages: string, maxLanguage: number): { city: string | null; languages: string[] | null } {
  const c = city.trim().slice(0, 100);
  const list = languages
    .split(',')
    .map((s) => s.trim().slice(0, maxLanguage))
    .filter((s) => s.length > 0)
    .slice(0, 10);
  return { city: c || null, languages: list.length ? list : null };
}
