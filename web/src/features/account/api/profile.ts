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

const LOADING: ProfileLoad = { status: 'loading' };

/**
 * Loads the profile for the user and again on every retry; a newer load wins over an older one.
 * A load belongs to its user: after a sign-out or while another user's load runs it is not shown.
 */
export function useProfileLoad(client: SupabaseClient | null, userId: string | null): { load: ProfileLoad; retry: () => void } {
  const [state, setState] = useState<{ userId: string | null; load: ProfileLoad }>({ userId: null, load: LOADING });
  const [attempt, setAttempt] = useState(0);
  useEffect(() => {
    if (!client || !userId) return;
    let current = true;
    setState({ userId, load: LOADING });
    void loadProfile(client, userId).then((r) => {
      if (current) setState({ userId, load: r });
    });
    return () => {
      current = false;
    };
  }, [client, userId, attempt]);
  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  return { load: userId !== null && state.userId === userId ? state.load : LOADING, retry };
}
