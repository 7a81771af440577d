// The assistant's side of an open session page: the page's actions, the note to reflect on, and
// the offer after a ready note (a recap for the client and/or a discussion of the session), with
// what the user's answer to that offer changes.
import type { AfterNoteInput, FeedbackOfferInput, OfferAnswer, ReflectionPoints, SessionPageActions, SessionPageHooks } from '@/features/sessionPage';
import type { AfterNote, ConversationStore } from '../conversation/store';
import { noteHash } from '../conversation/store';
import type { NextSessionPlanner } from '../tours/nextSession';
import type { CommandContext, Scope } from '../commands/types';
import { recordNoteSignal } from '../news/asks';
import { acceptRecap, declineRecap, markAsked, markCopied, markNotifiedDay, readRecapLog, recapDecision, remember, RECAP_LOG_KEY, REFLECT_OFFER_KEY, type RecapFacts, type RecapLog } from '../recap/offerLog';
import { nearSession, type Span } from '../recap/awayNotice';
import { localToday } from '../skills/dates';
import { offerFeedbackLink, type FeedbackOfferDeps } from '../feedback/notices';

const HIDDEN_KEY = 'vantor:vaxo-hidden-until';

export interface HookDeps {
  store: ConversationStore;
  storage: { get: (k: string) => string | null; set: (k: string, v: string) => void };
  now: () => number;
  /** Whether something is being recorded; the page offers nothing then. */
  recording: () => boolean;
  track: (event: string, props: Record<string, unknown>) => void;
  /** The wait tour's next-session proposals, when the assistant plans them. */
  planner?: NextSessionPlanner;
  /** The recap offer as a system notification, for a page the therapist left; absent, none is sent. */
  away?: AwayDeps;
  /** The client feedback link offer; enabled with its feature. */
  feedback?: FeedbackOfferDeps & { enabled: () => boolean };
}

export interface AwayDeps {
  /** Scheduled client sessions around now; empty when the schedule is not known. */
  scheduled: () => Promise<Span[]>;
  /** Shows the notification; false when it could not be shown. */
  notify: (n: { title: string; body: string; extra: Record<string, string> }) => Promise<boolean>;
  texts: () => { title: string; body: string };
}

const readList = (raw: string | null): string[] => {
  try {
    const v: unknown = raw ? JSON.parse(raw) : [];
    return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];
  } catch {
    return [];
  }
};

function hiddenNow(d: HookDeps): boolean {
  const until = Number(d.storage.get(HIDDEN_KEY));
  return Number.isFinite(until) && until > d.now();
}

const recapLog = (d: HookDeps) => readRecapLog(d.storage.get(RECAP_LOG_KEY));
const saveLog = (d: HookDeps, log: RecapLog) => d.storage.set(RECAP_LOG_KEY, JSON.stringify(log));

/** The hooks an open session page calls; the page's actions stay here while it shows its session. */
export function assistantSessionHooks(d: HookDeps): Omit<SessionPageHooks, 'afterNoteAway' | 'offerClientFeedback'> & {
  /** Resolves to whether the notification went out. */
  afterNoteAway: (input: AfterNoteInput) => Promise<boolean>;
  /** Resolves to whether the offer was shown. */
  offerClientFeedback: (input: FeedbackOfferInput) => Promise<boolean>;
  pageActions: (sessionId: string) => SessionPageActions | null;
} {
  let page: { sessionId: string; actions: SessionPageActions } | null = null;

  const recapFacts = (input: AfterNoteInput): RecapFacts => ({
    sessionId: input.sessionId,
    clientId: input.clientId,
    isDemo: input.isDemo,
    hintsOff: !d.store.get().nudgesEnabled,
    hidden: hiddenNow(d),
    recording: d.recording(),
    // The recap is written from the note, so a ready note is all it needs.
    cached: input.noteReady,
  });

  const discussable = (input: AfterNoteInput): boolean => {
    const note = d.store.get().reflectNote;
    return (
      !!note &&
      note.sessionId === input.sessionId &&
      input.noteReady &&
      input.transcriptReady &&
      input.pointCount > 0 &&
      !d.recording() &&
      !readList(d.storage.get(REFLECT_OFFER_KEY)).includes(input.sessionId)
    );
  };

  /** The recap offer for a page the therapist left, as a notification whose click opens the recap. */
  const sendAway = async (input: AfterNoteInput): Promise<boolean> => {
    const away = d.away;
    if (!away || recapDecision(recapFacts(input), recapLog(d)) !== null) return false;
    const now = d.now();
    const day = localToday(now);
    if (recapLog(d).notifiedDay === day) return false;
    if (nearSession(await away.scheduled().catch(() => []), now)) return false;
    // Checked again: another page may have sent one while the schedule was read.
    if (recapLog(d).notifiedDay === day) return false;
    const { title, body } = away.texts();
    const shown = await away.notify({ title, body, extra: { sessionId: input.sessionId, recap: 'client' } });
    if (!shown) return false;
    saveLog(d, markNotifiedDay(recapLog(d), input.sessionId, day));
    d.track('recap_prompt_shown', { channel: 'os_notification' });
    return true;
  };

  return {
    registerActions(sessionId: string, actions: SessionPageActions): () => void {
      const mine = { sessionId, actions };
      page = mine;
      return () => {
        if (page === mine) page = null;
      };
    },

    /** The open page's actions, when it shows this session. */
    pageActions(sessionId: string): SessionPageActions | null {
      return page && page.sessionId === sessionId ? page.actions : null;
    },

    reflection(p: ReflectionPoints | null): void {
      const s = d.store;
      if (!p) {
        if (s.get().reflectNote) s.setReflectNote(null);
        return;
      }
      const method = p.methodSlug ? { slug: p.methodSlug, label: p.methodLabel ?? p.methodSlug } : null;
      s.setReflectNote({ sessionId: p.sessionId, hash: noteHash(p.points), method });
    },

    offerAfterNote(input: AfterNoteInput): OfferAnswer {
      const reason = recapDecision(recapFacts(input), recapLog(d));
      // The page asks again for a while; the answer is final once the recap can be decided.
      if (reason === 'not_cached') return 'not_cached';
      const discuss = discussable(input);
      const recap = reason === null;
      if (!recap && !discuss) return 'skipped';
      if (recap) saveLog(d, markAsked(recapLog(d), input.sessionId));
      d.store.setAfterNote({ sessionId: input.sessionId, clientId: input.clientId, recap, discuss });
      d.track('vaxo_after_note_offered', { recap, discuss });
      return 'offered';
    },

    afterNoteAway: sendAway,
    async offerClientFeedback({ clientId }: FeedbackOfferInput): Promise<boolean> {
      const f = d.feedback;
      const state = d.store.get();
      // Not over another offer, a recording, switched-off hints or a hidden assistant.
      if (!f?.enabled() || state.afterNote || d.recording() || !state.nudgesEnabled || hiddenNow(d)) return false;
      return offerFeedbackLink(clientId, f);
    },
    recapCopied({ sessionId, clientId }): void {
      saveLog(d, markCopied(recapLog(d), sessionId, clientId, d.now()));
    },
    watchNextSession(sessionId, onChange): () => void {
      return d.planner ? d.planner.watch(sessionId, onChange) : () => undefined;
    },
    noteSignal(kind): void {
      recordNoteSignal({ getItem: d.storage.get, setItem: d.storage.set }, kind, d.now());
    },
  };
}


export type AfterNoteAnswer = 'recap' | 'discuss' | 'dismiss';

/** What the answer to the offer changes; for a dismissal, whose recaps are muted now. */
export function answerAfterNote(d: HookDeps, offer: AfterNote, answer: AfterNoteAnswer): 'none' | 'client' | 'all' {
  d.store.setAfterNote(null);
  if (offer.discuss) d.storage.set(REFLECT_OFFER_KEY, JSON.stringify(remember(readList(d.storage.get(REFLECT_OFFER_KEY)), offer.sessionId)));
  d.track('vaxo_after_note_answered', { answer, recap: offer.recap, discuss: offer.discuss });
  if (answer === 'discuss') {
    void d.store.noteCheck(false, 'click');
    return 'none';
  }
  if (!offer.recap) return 'none';
  if (answer === 'recap') {
    saveLog(d, acceptRecap(recapLog(d)));
    return 'none';
  }
  const r = declineRecap(recapLog(d), offer.clientId);
  saveLog(d, r.log);
  return r.muted;
}

/**
 * The open page's rename, for a command whose scope is the session that page shows; null
 * anywhere else, so the command tells the user to open the session first.
 */
export function sessionPageCommands(pageActions: (sessionId: string) => SessionPageActions | null, scope: Scope | null): CommandContext['sessionPage'] {
  if (!scope || scope.kind !== 'session') return null;
  const actions = pageActions(scope.sessionId);
  if (!actions) return null;
  return {
    sessionId: scope.sessionId,
    rename: async (title) => {
      const r = await actions.renameSession(title);
      // A session that had no title of its own gets none back: the page stores an empty title as none.
      return { ok: r.ok, previous: r.previousTitle ?? '' };
    },
  };
}
