// The assistant's side of the session page's hooks; loaded only where a session page can show.
import { useEffect, useMemo, useRef } from 'react';
import { track } from '@/analytics';
import { getSupabaseClient } from '@/cloud/client';
import { useLocale } from '@/i18n/useLocale';
import { readLocal, writeLocal } from '@/lib/storage';
import { assistantSessionHooks, scheduledSpans, useAssistantStore, useRecordingState } from '@/features/assistant';
import { sendSystemNotification } from '@/features/noteReady';
import { readCache } from '@/features/schedule';
import { NO_SESSION_HOOKS, type SessionPageHooks } from '@/features/sessionPage';

/** The sessions of the schedule the program last read around now; none when it has not read one. */
async function scheduledNow() {
  const cloud = getSupabaseClient();
  const userId = cloud ? await cloud.auth.getSession().then((r) => r.data.session?.user.id ?? null) : null;
  const cached = userId ? readCache(userId) : null;
  return cached ? scheduledSpans(cached.data, Date.now()) : [];
}

export default function SessionHooksMaker({ onHooks }: { onHooks: (h: SessionPageHooks) => void }) {
  const store = useAssistantStore();
  // No after-note offer while a recording runs: the therapist is with a client.
  const { recording } = useRecordingState(!!store);
  const recordingNow = useRef(recording);
  const { strings } = useLocale();
  const texts = useRef(strings.vaxo.afterNote);
  useEffect(() => {
    recordingNow.current = recording;
    texts.current = strings.vaxo.afterNote;
  }, [recording, strings]);
  const hooks = useMemo<SessionPageHooks>(
    () =>
      store
        ? assistantSessionHooks({
            store,
            storage: { get: readLocal, set: (k, v) => void writeLocal(k, v) },
            now: () => Date.now(),
            recording: () => recordingNow.current,
            track,
            away: {
              scheduled: scheduledNow,
              notify: sendSystemNotification,
              texts: () => ({ title: texts.current.notifyTitle, body: texts.current.notifyBody }),
            },
          })
        : NO_SESSION_HOOKS,
    [store],
  );
  useEffect(() => {
    onHooks(hooks);
    return () => onHooks(NO_SESSION_HOOKS);
  }, [hooks, onHooks]);
  return null;
}
