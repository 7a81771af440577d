// The news effect as the main window's dock runs it: the runner over the dock's strip, the stored
// attention budget, the updater, the release notes and the program's start-at-login setting.
import { useEffect, useState } from 'react';
import { identify, onTrack, track } from '@/analytics';
import { flagOn } from '@/analytics/flags';
import { getSupabaseClient } from '@/cloud/client';
import { invoke, invokeOr, isDesktopShell } from '@/desktop';
import { useSession } from '@/features/auth';
import { openOutsideLink } from '@/features/schedule';
import { fetchReleaseNotes, localizeEntry, useWhatsNew } from '@/features/whatsNew';
import type { Locale } from '@/i18n';
import { useLocale } from '@/i18n/useLocale';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { showToast } from '@/lib/toast';
import { useLatest } from '@/lib/useLatest';
import { RUNNING_VERSION } from '@/lib/versions';
import type { ConversationStore } from '../conversation/store';
import { useRecordingState } from '../dock/useRecordingState';
import { AttentionBudget } from '../strip/budget';
import type { StripHost } from '../strip/host';
import { NewsRunner } from './runner';
import { pageAnchors, runTry } from './runTry';
import { callCaughtAt, hasFirstNote, pageStorage, recordFirstNote } from './signals';
import { revealAnchor } from './tryTarget';
import { MessengerInvite, type InviteFacts } from './invite';
import { recordSignal } from './asks';
import { PracticeSurvey } from './practiceSurvey';
import { ProductQuestions, type AskFacts } from './productQuestions';
import type { Patch, PracticeProfile } from './survey';
import { startWaitTour } from './waitTourHook';

type Updater = ReturnType<typeof import('@/features/updater').getUpdateController>;

export interface NewsEffectProps {
  enabled: boolean;
  store: ConversationStore;
  strip: StripHost;
  strings: VaxoStrings['news'];
  locale: Locale;
  navigate: (path: string) => void;
  recording: boolean;
  uploading: boolean;
  practiceScope: boolean;
  scheduleOn: boolean;
}

/** Flags "vantor-ask" and "vantor-vaxo-attention": without them the budget grants everything. */
export const budgetEnabled = (flag: (name: string) => boolean) => flag('vantor-ask') && flag('vantor-vaxo-attention');

/** The user's first note may predate this device: one look at the cloud while none is recorded. */
async function lookForFirstNote(): Promise<void> {
  if (hasFirstNote(pageStorage)) return;
  const sb = getSupabaseClient();
  if (!sb) return;
  const { data, error } = await sb.from('sessions').select('id').eq('is_demo', false).eq('note_status', 'ready').limit(1);
  if (!error && Array.isArray(data) && data.length > 0) recordFirstNote(pageStorage);
}

/** The assistant is idle: closed, nothing typed, no inline or unread answer, online, not answering. */
function assistantIdle(store: ConversationStore): boolean {
  const s = store.get();
  return !s.open && !s.draft && !s.inline && !s.unread && s.online && !store.busy();
}

/** The budget of the dock, watching the page on every change of the conversation and the strip. */
export function useAttentionBudget(store: ConversationStore, strip: StripHost, recording: boolean, uploading: boolean): AttentionBudget {
  const rec = useLatest({ recording, uploading });
  const [budget] = useState(
    () =>
      new AttentionBudget({
        now: () => Date.now(),
        storage: pageStorage,
        enabled: () => budgetEnabled(flagOn),
        track,
        live: () => {
          const s = store.get();
          const stripBusy = strip.size() > 0 || !!s.inline || s.unread;
          return {
            hintsOff: !s.nudgesEnabled,
            recording: rec.current.recording,
            uploading: rec.current.uploading,
            errorToastUp: strip.queue.entries.some((e) => e.view.kind === 'err'),
            assistantBusy: s.open || !!s.draft || store.busy(),
            stripBusy,
            focused: typeof document === 'undefined' || document.hasFocus(),
            launchedAt: performance.timeOrigin,
            nextSessionAt: null,
            nudgeUp: false,
          };
        },
      }),
  );
  useEffect(() => {
    const look = () => {
      const s = store.get();
      budget.observe({ errorUp: strip.queue.entries.some((e) => e.view.kind === 'err'), assistantBusy: s.open || !!s.draft || store.busy(), recording: rec.current.recording });
    };
    look();
    const offStore = store.subscribe(look);
    const offStrip = strip.subscribe(look);
    return () => {
      offStore();
      offStrip();
    };
  }, [budget, store, strip, rec, recording]);
  return budget;
}

export function useNewsEffect(p: NewsEffectProps, budget: AttentionBudget): void {
  const latest = useLatest(p);
  const notes = useWhatsNew();
  const offer = useLatest(notes?.offer ?? null);
  useEffect(() => {
    if (!p.enabled) return;
    let alive = true;
    let updater: Updater | null = null;
    const desktop = isDesktopShell();
    const login = { detectionOn: false, startAtLogin: true };
    let cancelReveal: (() => void) | null = null;
    void lookForFirstNote().catch(() => undefined);
    if (desktop) {
      void import('@/features/updater').then((m) => {
        if (alive) updater = m.getUpdateController();
      });
      void Promise.all([invokeOr<unknown>('get_meeting_detection_enabled', undefined, false), invokeOr<unknown>('plugin:autostart|is_enabled', undefined, true)]).then(([detecting, starts]) => {
        login.detectionOn = detecting === true;
        login.startAtLogin = starts !== false;
      });
    }
    const runner = new NewsRunner({
      now: () => Date.now(),
      launchedAt: performance.timeOrigin,
      runningVersion: RUNNING_VERSION,
      setTimer: (fn, ms) => setTimeout(fn, ms),
      clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
      storage: pageStorage,
      strings: () => latest.current.strings,
      live: () => {
        const c = latest.current;
        return {
          recording: c.recording,
          uploading: c.uploading,
          suggestionsOn: c.store.get().nudgesEnabled,
          firstNote: hasFirstNote(pageStorage),
          nudgeUp: false,
          stripEmpty: c.strip.size() === 0,
          assistantIdle: assistantIdle(c.store),
          autostartTip: { desktop, callCaught: callCaughtAt(pageStorage) !== null, detectionOn: login.detectionOn, startAtLogin: login.startAtLogin, dismissed: false },
          flagOn,
          practiceScope: c.practiceScope,
          scheduleOn: c.scheduleOn,
        };
      },
      updateReady: () => {
        const s = updater?.state;
        return s && s.kind === 'ready' ? s.version : null;
      },
      updatedTo: () => offer.current?.entry.version ?? null,
      loadNotes: () => fetchReleaseNotes(),
      entries: (n) => Object.values(n.versions).map((e) => localizeEntry(e, latest.current.locale)),
      budget: budgetEnabled(flagOn) ? { ask: (variant) => budget.ask('news', { variant }), react: (r) => budget.reactTo('news', r) } : null,
      strip: {
        show: (t) => latest.current.strip.show(t),
        hide: (key) => latest.current.strip.hide(key),
        present: (key) => latest.current.strip.queue.entries.some((e) => e.slot === key || e.aliases.includes(key)),
        visible: (key) => latest.current.strip.current()?.slot === key && document.visibilityState === 'visible',
      },
      act: {
        restart: () => void updater?.install(),
        // The updater keeps the download and installs it once the user is away.
        deferUpdate: () => undefined,
        openNotes: () => void offer.current?.open(),
        notesDone: () => offer.current?.done(),
        enableAutostart: async () => {
          try {
            await invoke('plugin:autostart|enable');
            login.startAtLogin = true;
            return true;
          } catch {
            return false;
          }
        },
        tryItem: (t) => {
          const c = latest.current;
          cancelReveal?.();
          cancelReveal = null;
          runTry(t, { store: c.store, navigate: c.navigate, demoQuestion: c.strings.demoQuestion, reveal: (anchor) => (cancelReveal = revealAnchor(anchor, pageAnchors)) });
        },
        toast: (t) => showToast(t),
        track: (e, props) => track(e, props),
      },
    });
    runner.start();
    return () => {
      alive = false;
      runner.stop();
      cancelReveal?.();
    };
  }, [p.enabled, latest, offer, budget]);
}

/** The questions effect looks this often. */
export const QUESTIONS_TICK_MS = 2_000;
// Deployment setting: the product bot's user name.
const BOT = process.env.NEXT_PUBLIC_VANTOR_TELEGRAM_BOT ?? '';

/** The profile's age and whether a messenger link exists; null when either cannot be read. */
async function inviteFacts(userId: string): Promise<InviteFacts | null> {
  const sb = getSupabaseClient();
  if (!sb) return null;
  const [profile, link] = await Promise.all([
    sb.from('therapist_profiles').select('created_at').eq('id', userId).maybeSingle(),
    sb.from('telegram_links').select('therapist_id').eq('therapist_id', userId).maybeSingle(),
  ]);
  if (profile.error || link.error) return null;
  const created = Date.parse(String((profile.data as { created_at?: unknown } | null)?.created_at ?? ''));
  return { profileCreatedAt: Number.isFinite(created) ? created : null, linked: link.data !== null };
}

/** A link code, then the product's bot opened with it. */
async function connectTelegram(): Promise<boolean> {
  const sb = getSupabaseClient();
  if (!sb || !BOT) return false;
  const r = await sb.rpc('telegram_create_link_code');
  if (r.error || typeof r.data !== 'string' || !r.data) return false;
  track('telegram_connect_started', { from: 'vaxo' });
  const url = `https://t.me/${encodeURIComponent(BOT.replace(/^@/, ''))}?start=${encodeURIComponent(r.data)}`;
  return openOutsideLink(url).catch(() => false);
}

interface QuestionsProps {
  enabled: boolean;
  userId: string | null;
  store: ConversationStore;
  strip: StripHost;
  strings: VaxoStrings['invite'];
  survey: VaxoStrings['survey'];
  tour: VaxoStrings['waitTour'];
  navigate: (path: string) => void;
  scheduleOn: boolean;
  locale: string;
  recording: boolean;
  uploading: boolean;
  /** The dock's client list; the wait tour names a client from it before asking the cloud. */
  clients: readonly { id: string; name: string }[];
}

const ASK_TOPICS = ['note_correction', 'notes_quality', 'feature:commands', 'feature:schedule', 'feature:insights', 'pmf', 'periodic'];

/** The topics the server lets us ask about, and the user's notes and recordings; null when unread. */
async function askFacts(): Promise<AskFacts | null> {
  const sb = getSupabaseClient();
  if (!sb) return null;
  const [topics, sessions] = await Promise.all([
    sb.rpc('feedback_ask_topics', { p_topics: ASK_TOPICS }),
    sb.from('sessions').select('created_at, note_status').eq('is_demo', false),
  ]);
  if (topics.error || sessions.error || !Array.isArray(topics.data) || !Array.isArray(sessions.data)) return null;
  const allowed = new Set<string>();
  const settled = new Set<string>();
  for (const r of topics.data as { topic?: unknown; allowed?: unknown; settled?: unknown }[]) {
    if (typeof r.topic !== 'string') continue;
    if (r.allowed === true) allowed.add(r.topic);
    if (r.settled === true) settled.add(r.topic);
  }
  const rows = sessions.data as { created_at?: unknown; note_status?: unknown }[];
  const times = rows.map((r) => Date.parse(String(r.created_at ?? ''))).filter(Number.isFinite);
  return {
    allowed,
    settled,
    finishedNotes: rows.filter((r) => r.note_status === 'ready').length,
    firstRecordingAt: times.length ? Math.min(...times) : null,
    lastRecordingAt: times.length ? Math.max(...times) : null,
  };
}

const SURVEY_COLUMNS = 'created_at, years_of_practice_bucket, clients_per_week, practice_format, city, supervises_therapists, current_note_taking, referral_source';

/** The profile's age and the columns the practice survey fills; null when it cannot be read. */
async function surveyProfile(userId: string): Promise<PracticeProfile | null> {
  const sb = getSupabaseClient();
  if (!sb) return null;
  const { data, error } = await sb.from('therapist_profiles').select(SURVEY_COLUMNS).eq('id', userId).maybeSingle();
  if (error || !data) return null;
  const row = data as Record<string, unknown>;
  const text = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
  const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : null);
  const created = Date.parse(String(row.created_at ?? ''));
  return {
    createdAt: Number.isFinite(created) ? created : null,
    years_of_practice_bucket: num(row.years_of_practice_bucket),
    clients_per_week: num(row.clients_per_week),
    practice_format: text(row.practice_format),
    city: text(row.city),
    supervises_therapists: typeof row.supervises_therapists === 'boolean' ? row.supervises_therapists : null,
    current_note_taking: text(row.current_note_taking),
    referral_source: text(row.referral_source),
  };
}

/** One survey answer written to the profile; the analytics person follows it. */
async function saveSurveyAnswer(userId: string, patch: Patch): Promise<boolean> {
  const sb = getSupabaseClient();
  if (!sb) return false;
  const { data, error } = await sb.from('therapist_profiles').update(patch).eq('id', userId).select('id');
  if (error || !Array.isArray(data) || data.length === 0) return false;
  identify(patch);
  return true;
}

/** The assistant's own questions in the strip: the practice survey, then the messenger invite. */
export function useQuestionsEffect(p: QuestionsProps, budget: AttentionBudget): { survey: PracticeSurvey | null; questions: ProductQuestions | null } {
  const latest = useLatest(p);
  const { enabled, userId } = p;
  const [live, setLive] = useState<{ survey: PracticeSurvey | null; questions: ProductQuestions | null }>({ survey: null, questions: null });
  useEffect(() => {
    if (!enabled || !userId) return;
    const quiet = () => {
      const c = latest.current;
      return c.store.get().nudgesEnabled && !c.recording && !c.uploading && c.strip.size() === 0 && assistantIdle(c.store);
    };
    const practice = new PracticeSurvey({
      now: () => Date.now(),
      storage: pageStorage,
      userId,
      strings: () => latest.current.survey,
      quiet,
      profile: () => surveyProfile(userId).catch(() => null),
      save: (patch) => saveSurveyAnswer(userId, patch).catch(() => false),
      budget: budgetEnabled(flagOn) ? { ask: () => budget.ask('ask'), react: (r) => budget.reactTo('ask', r) } : null,
      strip: { show: (t) => latest.current.strip.show(t), present: (key) => latest.current.strip.queue.entries.some((e) => e.slot === key) },
      toast: (t) => showToast(t),
      track: (e, props) => track(e, props),
    });
    const asks = new ProductQuestions({
      now: () => Date.now(),
      setTimer: (fn, ms) => setTimeout(fn, ms),
      clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
      storage: pageStorage,
      strings: () => ({ offer: latest.current.survey.offer, answer: latest.current.survey.answer }),
      quiet,
      facts: () => askFacts().catch(() => null),
      budget: budgetEnabled(flagOn) ? { ask: (hot) => budget.ask('ask', hot ? { variant: 'hot' } : {}), react: (r) => budget.reactTo('ask', r) } : null,
      strip: {
        show: (t) => latest.current.strip.show(t),
        present: (key) => latest.current.strip.queue.entries.some((e) => e.slot === key),
        visible: (key) => latest.current.strip.current()?.slot === key && document.visibilityState === 'visible',
      },
      claim: async (topic, key) => {
        const sb = getSupabaseClient();
        if (!sb) return null;
        const r = await sb.rpc('claim_feedback_ask', { p_topic: topic, p_question_key: key, p_app_version: RUNNING_VERSION, p_locale: latest.current.locale });
        return !r.error && typeof r.data === 'string' && r.data ? r.data : null;
      },
      submit: async (id, choice, message) => {
        const sb = getSupabaseClient();
        if (!sb) return false;
        const { error } = await sb.functions.invoke('submit_feedback', { body: { kind: 'ask_answer', ask_id: id, choice, message } });
        return !error;
      },
      close: (id, outcome, choice) => {
        void getSupabaseClient()
          ?.rpc('close_feedback_ask', { p_id: id, p_outcome: outcome, p_choice: choice })
          .then((r) => r.error && console.warn('[vaxo-asks] close failed', r.error.message));
      },
      track: (e, props) => track(e, props),
    });
    setLive({ survey: practice, questions: asks });
    // Feature uses and note corrections arrive as tracked events.
    const offSignals = onTrack((event, props) => recordSignal(pageStorage, event, props, Date.now()));
    const invite = new MessengerInvite({
      now: () => Date.now(),
      storage: pageStorage,
      userId,
      strings: () => latest.current.strings,
      available: () => flagOn('vantor-telegram-bot') && BOT !== '',
      quiet,
      facts: () => inviteFacts(userId).catch(() => null),
      budget: budgetEnabled(flagOn) ? { ask: () => budget.ask('ask'), react: (r) => budget.reactTo('ask', r) } : null,
      strip: { show: (t) => latest.current.strip.show(t), present: (key) => latest.current.strip.queue.entries.some((e) => e.slot === key) },
      connect: () => connectTelegram().catch(() => false),
      toast: (t) => showToast(t),
      track: (e, props) => track(e, props),
    });
    const tour = startWaitTour({ userId, latest, quiet, budget });
    // One speaker at a time, in this order; each waits while one before it holds the strip or its panel.
    const timer = setInterval(() => practice.check() || invite.check() || (flagOn('vantor-vaxo-asks') && (tour.runner.check() || asks.check())), QUESTIONS_TICK_MS);
    return () => {
      clearInterval(timer);
      tour.stop();
      offSignals();
      practice.reset();
      asks.reset();
      setLive({ survey: null, questions: null });
    };
  }, [enabled, userId, latest, budget]);
  return live;
}

export interface DockNewsProps {
  enabled: boolean;
  store: ConversationStore;
  strip: StripHost;
  strings: VaxoStrings['news'];
  invite: VaxoStrings['invite'];
  survey: VaxoStrings['survey'];
  tour: VaxoStrings['waitTour'];
  navigate: (path: string) => void;
  practiceScope: boolean;
  scheduleOn: boolean;
  clients: readonly { id: string; name: string }[];
}

/** What the main window's dock runs beside its view: the recording state for the strip, the budget and the news. */
export function useDockNews(p: DockNewsProps): ReturnType<typeof useQuestionsEffect> {
  const { locale } = useLocale();
  const { recording, uploading } = useRecordingState(p.enabled);
  const { strip, enabled } = p;
  useEffect(() => {
    if (enabled) strip.setRecording(recording);
  }, [enabled, strip, recording]);
  const budget = useAttentionBudget(p.store, strip, recording, uploading);
  useNewsEffect({ ...p, locale, recording, uploading }, budget);
  const session = useSession();
  const userId = session.status === 'in' ? session.session.user.id : null;
  return useQuestionsEffect(
    { enabled: p.enabled, userId, store: p.store, strip, strings: p.invite, survey: p.survey, tour: p.tour, navigate: p.navigate, scheduleOn: p.scheduleOn, locale, recording, uploading, clients: p.clients },
    budget,
  );
}
