// The signed-in session as this page sees it; follows changes made by other windows.
import { useEffect, useState } from 'react';
import type { Session } from '@supabase/supabase-js';
import { isDesktopShell, isMainWindow, listen } from '@/desktop';
import { SECURE_STORE_CHANGED } from '@/cloud/secureStorage';
import { cloudConfig } from '@/cloud/config';

export type SessionState = { status: 'loading' } | { status: 'none' } | { status: 'in'; session: Session } | { status: 'unconfigured' };

/** Follows other windows' changes to the stored session; returns the way to stop. */
function onStoredSessionChange(reload: () => void): () => void {
  const stopIpc = listen(SECURE_STORE_CHANGED, () => void setTimeout(reload, 0));
  const onStorage = (e: StorageEvent) => {
    if (e.key === null || e.key.startsWith('sb-')) reload();
  };
  window.addEventListener('storage', onStorage);
  return () => {
    stopIpc();
    window.removeEventListener('storage', onStorage);
  };
}

export function useSession(): SessionState {
  const [state, setState] = useState<SessionState>({ status: 'loading' });
  useEffect(() => {
    let alive = true;
    let stop: (() => void) | null = null;
    const show = (session: Session | null) => {
      if (alive) setState(session ? { status: 'in', session } : { status: 'none' });
    };
    if (!cloudConfig()) {
      setState({ status: 'unconfigured' });
      return;
    }
    if (isDesktopShell() && !isMainWindow()) {
      // A small window signs nobody in or out: it reads the stored session without the full client,
      // the largest script it would otherwise load.
      const reload = () => {
        void import('@/cloud/rest').then(({ currentSession }) => currentSession()).then(show, () => show(null));
      };
      reload();
      stop = onStoredSessionChange(reload);
      return () => {
        alive = false;
        stop?.();
      };
    }
    // The cloud client is a large script: it loads after the first render.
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
          show(data.session);
        } catch {
          show(null);
        }
      };
      void reload();
      const { data: sub } = client.auth.onAuthStateChange((_event, session) => show(session));
      const stopStored = onStoredSessionChange(() => void reload());
      stop = () => {
        sub.subscription.unsubscribe();
        stopStored();
      };
    });
    return () => {
      alive = false;
      stop?.();
    };
  }, []);
  return state;
}
