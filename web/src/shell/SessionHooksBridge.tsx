// Hands the open session page the assistant's hooks; without a conversation the page's defaults stay.
import { useEffect, useMemo, useRef, type ReactNode } from 'react';
import { track } from '@/analytics';
import { readLocal, writeLocal } from '@/lib/storage';
import { assistantSessionHooks, bookWeekly, NextSessionPlanner, useAssistantStore, useRecordingState } from '@/features/assistant';
import { NO_SESSION_HOOKS, SessionPageHooksContext, type SessionPageHooks } from '@/features/sessionPage';

export function SessionHooksBridge({ children }: { children: ReactNode }) {
  const store = useAssistantStore();
  // No after-note offer while a recording runs: the therapist is with a client.
  const { recording } = useRecordingState(!!store);
  const recordingNow = useRef(recording);
  useEffect(() => {
    recordingNow.current = recording;
  }, [recording]);
  const hooks = useMemo<SessionPageHooks>(() => {
    if (!store) return NO_SESSION_HOOKS;
    const now = () => Date.now();
    const planner = new NextSessionPlanner({ now, book: bookWeekly, track });
    return assistantSessionHooks({ store, storage: { get: readLocal, set: (k, v) => void writeLocal(k, v) }, now, recording: () => recordingNow.current, track, planner });
  }, [store]);
  return <SessionPageHooksContext.Provider value={hooks}>{children}</SessionPageHooksContext.Provider>;
}
