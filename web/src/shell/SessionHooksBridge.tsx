// Hands the open session page the assistant's hooks; without a conversation the page's defaults
// stay. The assistant's side loads apart, so the small windows never carry it.
import { lazy, Suspense, useState, type ReactNode } from 'react';
import { NO_SESSION_HOOKS, SessionPageHooksContext, type SessionPageHooks } from '@/features/sessionPage';

const SessionHooksMaker = lazy(() => import('./SessionHooksMaker'));

export function SessionHooksBridge({ enabled, children }: { enabled: boolean; children: ReactNode }) {
  const [hooks, setHooks] = useState<SessionPageHooks>(NO_SESSION_HOOKS);
  return (
    <SessionPageHooksContext.Provider value={hooks}>
      {enabled ? (
        <Suspense fallback={null}>
          <SessionHooksMaker onHooks={setHooks} />
        </Suspense>
      ) : null}
      {children}
    </SessionPageHooksContext.Provider>
  );
}
