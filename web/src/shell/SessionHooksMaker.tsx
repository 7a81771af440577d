// The assistant's side of the session page's hooks; loaded only where a session page can show.
import { useEffect, useMemo, useRef, useState } from 'react';
import { track } from '@/analytics';
import { flagOn } from '@/analytics/flags';
import { getSupabaseClient } from '@/cloud/client';
import { PRODUCT_SITE } from '@/lib/productSite';
import { showToast } from '@/lib/toast';
import type { Strings } from '@/i18n';
import { useLocale } from '@/i18n/useLocale';
import { readLocal, writeLocal } from '@/lib/storage';
import { assistantSessionHooks, bookWeekly, clientSessions, type HookDeps, copyPending, FeedbackInvites, FeedbackLinks, NextSessionPlanner, PLAN_NEXT_EVENT, scheduledSpans, useAssistantStore, useRecordingState, type ProcessingSession } from '@/features/assistant';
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

/** The client feedback link offer over the cloud service; none without one. */
function feedbackOffer(strings: () => Strings): HookDeps['feedback'] {
  const cloud = getSupabaseClient();
  if (!cloud) return undefined;
  const links = new FeedbackLinks(cloud, PRODUCT_SITE);
  return {
    enabled: () => flagOn('vantor-client-feedback'),
    strings: () => strings().clientFeedback,
    link: () => links.link('get'),
    sessions: (clientId) => clientSessions(cloud, clientId, Date.now()),
    invites: new FeedbackInvites(cloud),
    copyText: async (clientId) => (await links.copy('text', { template: `${strings().clientFeedback.template}{url}`, via: 'vaxo_offer', clientId, copy: copyPending, track })).ok,
    show: showToast,
    track,
    now: () => Date.now(),
  };
}

export default function SessionHooksMaker({ onHooks }: { onHooks: (h: SessionPageHooks) => void }) {
  const store = useAssistantStore();
  // No after-note offer while a recording runs: the therapist is with a client.
  const { recording } = useRecordingState(!!store);
  const recordingNow = useRef(recording);
  const { strings } = useLocale();
  const texts = useRef(strings);
  useEffect(() => {
    recordingNow.current = recording;
    texts.current = strings;
  }, [recording, strings]);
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
    () =>
      store
        ? assistantSessionHooks({
            store,
            storage: { get: readLocal, set: (k, v) => void writeLocal(k, v) },
            now: () => Date.now(),
            recording: () => recordingNow.current,
            track,
            planner,
            away: {
              scheduled: scheduledNow,
              notify: sendSystemNotification,
              texts: () => ({ title: texts.current.vaxo.afterNote.notifyTitle, body: texts.current.vaxo.afterNote.notifyBody }),
            },
            feedback: feedbackOffer(() => texts.current),
          })
        : NO_SESSION_HOOKS,
    [store, planner],
  );
  useEffect(() => {
    onHooks(hooks);
    return () => onHooks(NO_SESSION_HOOKS);
  }, [hooks, onHooks]);
  return null;
}
