// Starts the wait tour for the dock's questions effect: the runner over the strip and the budget,
// and the watch that tells it which session went to processing and whose note is ready.
import { track } from '@/analytics';
import { flagOn } from '@/analytics/flags';
import { getSupabaseClient } from '@/cloud/client';
import { listen } from '@/desktop';
import { intentAddress } from '@/features/frame';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { giveSiteGift } from '@/lib/siteGift';
import { showToast } from '@/lib/toast';
import type { ConversationStore } from '../conversation/store';
import type { AttentionBudget } from '../strip/budget';
import type { StripHost } from '../strip/host';
import { FLAG_INSIGHTS } from '../commands/appCommands';
import { RECAP_LOG_KEY, markCopied, readRecapLog } from '../recap/offerLog';
import { pageStorage } from './signals';
import { clientName, copyRecap, freshRows, loadClientRecap, nameOf, PLAN_NEXT_EVENT, ProcessingWatch, waitFacts, WATCH_FAST_MS, WATCH_SLOW_MS } from './waitTourLive';
import { WaitTourRunner, type ProcessingSession } from './waitTourRunner';

const SESSIONS_CHANGED = 'vantor-sessions-changed';

export interface WaitTourLive {
  store: ConversationStore;
  strip: StripHost;
  tour: VaxoStrings['waitTour'];
  navigate: (path: string) => void;
  scheduleOn: boolean;
  clients: readonly { id: string; name: string }[];
}

export interface StartArgs {
  userId: string;
  latest: { current: WaitTourLive };
  quiet: () => boolean;
  budget: AttentionBudget;
}

export function startWaitTour({ userId, latest, quiet, budget }: StartArgs): { runner: WaitTourRunner; stop: () => void } {
  const budgetOn = flagOn('vantor-ask') && flagOn('vantor-vaxo-attention');
  const runner = new WaitTourRunner({
    now: () => Date.now(),
    setTimer: (fn, ms) => setTimeout(fn, ms),
    clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
    storage: pageStorage,
    userId,
    strings: () => latest.current.tour,
    enabled: () => flagOn('vantor-vaxo-asks') && latest.current.store.get().nudgesEnabled,
    quiet,
    facts: async (upTo) => {
      const sb = getSupabaseClient();
      if (!sb) return null;
      return waitFacts(sb, userId, upTo, { scheduleOn: latest.current.scheduleOn, insightsOn: flagOn(FLAG_INSIGHTS) }).catch(() => null);
    },
    budget: budgetOn ? { ask: () => budget.ask('ask'), react: (r) => budget.reactTo('ask', r) } : null,
    strip: { show: (t) => latest.current.strip.show(t), present: (key) => latest.current.strip.queue.entries.some((e) => e.slot === key) },
    act: {
      openScheduleSettings: () => latest.current.navigate(intentAddress({ kind: 'scheduleSettings' })),
      openInsights: () => latest.current.navigate('/insights'),
      giveGift: (waitFor) => giveSiteGift(waitFor ? { waitFor } : {}),
      loadRecap: async (sessionId) => {
        const sb = getSupabaseClient();
        return sb ? loadClientRecap(sb, sessionId) : null;
      },
      copyRecap,
      recapCopied: (s: ProcessingSession) => pageStorage.setItem(RECAP_LOG_KEY, JSON.stringify(markCopied(readRecapLog(pageStorage.getItem(RECAP_LOG_KEY)), s.sessionId, s.clientId, Date.now()))),
      openRecapEditor: (sessionId) => latest.current.navigate(`/sessions/${encodeURIComponent(sessionId)}?share=client&from=vaxo_prompt`),
      proposeNext: (s) => window.dispatchEvent(new CustomEvent<ProcessingSession>(PLAN_NEXT_EVENT, { detail: s })),
      toast: (t) => showToast(t),
      track: (e, props) => track(e, props),
    },
  });
  const watch = new ProcessingWatch({
    now: () => Date.now(),
    rows: async () => {
      const sb = getSupabaseClient();
      return sb ? freshRows(sb, Date.now()).catch(() => null) : null;
    },
    clientName: (id) =>
      nameOf(latest.current.clients, id, async () => {
        const sb = getSupabaseClient();
        return sb ? clientName(sb, id) : null;
      }),
    started: (s) => void runner.start(s),
    ready: (id) => void runner.noteReady(id),
    dropped: (id) => runner.clear(id),
  });
  watch.resume(runner.awaited());
  let timer: ReturnType<typeof setTimeout> | null = null;
  let stopped = false;
  const look = () => {
    if (timer) clearTimeout(timer);
    timer = null;
    if (!flagOn('vantor-vaxo-asks')) {
      // The flags may still be on their way; only the flag is looked at meanwhile.
      timer = setTimeout(look, WATCH_FAST_MS);
      return;
    }
    void watch.look().then((busy) => {
      if (!stopped && timer === null) timer = setTimeout(look, busy ? WATCH_FAST_MS : WATCH_SLOW_MS);
    });
  };
  look();
  const offChanged = listen(SESSIONS_CHANGED, look);
  return {
    runner,
    stop: () => {
      stopped = true;
      if (timer) clearTimeout(timer);
      offChanged();
      runner.reset();
    },
  };
}
