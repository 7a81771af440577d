// The assistant's side of the session page's hooks; loaded only where a session page can show.
import { useEffect, useMemo, useRef, useState } from 'react';
import { track } from '@/analytics';
import { readLocal, writeLocal } from '@/lib/storage';
import { assistantSessionHooks, bookWeekly, NextSessionPlanner, PLAN_NEXT_EVENT, useAssistantStore, useRecordingState, type ProcessingSession } from '@/features/assistant';
import { NO_SESSION_HOOKS, type SessionPageHooks } from '@/features/sessionPage';

export default function SessionHooksMaker({ onHooks }: { onHooks: (h: SessionPageHooks) => void }) {
  const store = useAssistantStore();
  // No after-note offer while a recording runs: the therapist is with a client.
  const { recording } = useRecordingState(!!store);
  const recordingNow = useRef(recording);
  useEffect(() => {
    recordingNow.current = recording;
  }, [recording]);
  // The wait tour proposes the next session of a processed session once its note is ready.
  const [planner] = useState(() => new NextSessionPlanner({ now: () => Date.now(), book: bookWeekly, track }));
  useEffect(() => {
    const onPlan = (e: Event) => {
      const s = (e as CustomEvent<ProcessingSession>).detail;
      planner.propose(s.sessionId, { clientId: s.clientId, clientName: s.clientName, sessionStartMs: s.startedAt });
    };
    window.addEventListener(PLAN_NEXT_EVENT, onPlan);
    return () => window.removeEventListener(PLAN_NEXT_EVENT, onPlan);
  }, [planner]);
  const hooks = useMemo<SessionPageHooks>(
    () => (store ? assistantSessionHooks({ store, storage: { get: readLocal, set: (k, v) => void writeLocal(k, v) }, now: () => Date.now(), recording: () => recordingNow.current, track, planner }) : NO_SESSION_HOOKS),
    [store, planner],
  );
  useEffect(() => {
    onHooks(hooks);
    return () => onHooks(NO_SESSION_HOOKS);
  }, [hooks, onHooks]);
  return null;
}
