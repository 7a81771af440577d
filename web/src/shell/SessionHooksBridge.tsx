// Hands the open session page the assistant's hooks; without a conversation the page's defaults stay.
import { useMemo, type ReactNode } from 'react';
import { track } from '@/analytics';
import { readLocal, writeLocal } from '@/lib/storage';
import { assistantSessionHooks, bookWeekly, NextSessionPlanner, useAssistantStore } from '@/features/assistant';
import { NO_SESSION_HOOKS, SessionPageHooksContext, type SessionPageHooks } from '@/features/sessionPage';

export function SessionHooksBridge({ children }: { children: ReactNode }) {
  const store = useAssistantStore();
  const hooks = useMemo<SessionPageHooks>(() => {
    if (!store) return NO_SESSION_HOOKS;
    const now = () => Date.now();
    const planner = new NextSessionPlanner({ now, book: bookWeekly, track });
    return assistantSessionHooks({ store, storage: { get: readLocal, set: (k, v) => void writeLocal(k, v) }, now, recording: () => false, track, planner });
  }, [store]);
  return <SessionPageHooksContext.Provider value={hooks}>{children}</SessionPageHooksContext.Provider>;
}
