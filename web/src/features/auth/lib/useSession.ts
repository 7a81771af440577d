// The signed-in session as this page sees it; follows changes made by other windows.
import { useEffect, useState } from 'react';
import type { Session } from '@supabase/supabase-js';
import { listen } from '@/desktop';
import { SECURE_STORE_CHANGED } from '@/cloud/secureStorage';

export type SessionState = { status: 'loading' } | { status: 'none' } | { status: 'in'; session: Session } | { status: 'unconfigured' };

export function useSession(): SessionState {
  const [state, setState] = useState<SessionState>({ status: 'loading' });
  useEffect(() => {
    let alive = true;
    let stop: (() => void) | null = null;
    // The cloud client is the largest script of a small window: it loads after the first render.
    void import('@/cloud/client').then(({ getSupabaseClient, sessionMigrationDone }) => {
      if (!alive) return;
      const client = getSupabaseClient();
      if (!client) {
        setState({ status: 'unconfigured' });
        return;
      }
      const reload = async () => {
        await sessionMigrationDone();
        try {
          const { data } = await client.auth.getSession();
          if (alive) setState(data.session ? { status: 'in', session: data.session } : { status: 'none' });
        } catch {
          if (alive) setState({ status: 'none' });
        }
      };
      void reload();
      const { data: sub } = client.auth.onAuthStateChange((_event, session) => {
        if (alive) setState(session ? { status: 'in', session } : { status: 'none' });
      });
      const stopIpc = listen(SECURE_STORE_CHANGED, () => void setTimeout(reload, 0));
      const onStorage = (e: StorageEvent) => {
        if (e.key === null || e.key.startsWith('sb-')) void reload();
      };
      window.addEventListener('storage', onStorage);
      stop = () => {
        sub.subscription.unsubscribe();
        stopIpc();
        window.removeEventListener('storage', onStorage);
      };
    });
    return () => {
      alive = false;
      stop?.();
    };
  }, []);
  return state;
}
