// The signed-in therapist's profile row, read once the session is known.
import { useCallback, useEffect, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';

export type Profile = Record<string, unknown> & { id: string };

/** "loaded" with a null profile means the account has no profile row yet. */
export type ProfileLoad = { status: 'loading' } | { status: 'failed' } | { status: 'loaded'; profile: Profile | null };

export async function loadProfile(client: SupabaseClient, userId: string): Promise<ProfileLoad> {
  try {
    const { data, error } = await client.from('therapist_profiles').select('*').eq('id', userId).maybeSingle();
    if (error) return { status: 'failed' };
    return { status: 'loaded', profile: (data as Profile | null) ?? null };
  } catch {
    return { status: 'failed' };
  }
}

/** Loads the profile for the user and again on every retry; a newer load wins over an older one. */
export function useProfileLoad(client: SupabaseClient | null, userId: string | null): { load: ProfileLoad; retry: () => void } {
  const [load, setLoad] = useState<ProfileLoad>({ status: 'loading' });
  const [attempt, setAttempt] = useState(0);
  useEffect(() => {
    if (!client || !userId) return;
    let current = true;
    setLoad({ status: 'loading' });
    void loadProfile(client, userId).then((r) => {
      if (current) setLoad(r);
    });
    return () => {
      current = false;
    };
  }, [client, userId, attempt]);
  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  return { load, retry };
}
