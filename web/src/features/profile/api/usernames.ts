import type { SupabaseClient } from '@supabase/supabase-js';

/** Asks the service whether a username is free; any failure answers "unknown". */
export async function checkUsernameAvailable(client: SupabaseClient, name: string): Promise<'available' | 'taken' | 'unknown'> {
  try {
    const { data, error } = await client.rpc('check_username_available', { p_username: name.toLowerCase() });
    if (error || typeof data !== 'boolean') return 'unknown';
    return data ? 'available' : 'taken';
  } catch {
    return 'unknown';
  }
}

/** A unique-key failure that names the username means someone else took it. */
export function isUsernameTaken(error: { code?: string; message?: string; details?: string | null } | null | undefined): boolean {
  if (!error || error.code !== '23505') return false;
  return /username/i.test(`${error.message ?? ''} ${error.details ?? ''}`);
}
