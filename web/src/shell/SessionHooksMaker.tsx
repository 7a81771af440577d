// The assistant's side of the session page's hooks; loaded only where a session page can show.
import { useEffect, useMemo, useRef } from 'react';
import { track } from '@/analytics';
import { readLocal, writeLocal } from '@/lib/storage';
import { assistantSessionHooks, useAssistantStore, useRecordingState } from '@/features/assistant';
import { NO_SESSION_HOOKS, type SessionPageHooks } from '@/features/sessionPage';

export default function SessionHooksMaker({ onHooks }: { onHooks: (h: SessionPageHooks) => void }) {
  const store = useAssistantStore();
  // No after-note offer while a recording runs: the therapist is with a client.
  const { recording } = useRecordingState(!!store);
  const recordingNow = useRef(recording);
  useEffect(() => {
    recordingNow.current = recording;
  }, [recording]);
  const hooks = useMemo<SessionPageHooks>(
    () => (store ? assistantSessionHooks({ store, storage: { get: readLocal, set: (k, v) => void writeLocal(k, v) }, now: () => Date.now(), recording: () => recordingNow.current, track }) : NO_SESSION_HOOKS),
    [store],
  );
  useEffect(() => {
    onHooks(hooks);
    return () => onHooks(NO_SESSION_HOOKS);
  }, [hooks, onHooks]);
  return null;
}
