// The assistant's side of an open session page: the page's actions, the note to reflect on, and
// the offer after a ready note (a recap for the client and/or a discussion of the session), with
// what the user's answer to that offer changes.
import type { AfterNoteInput, OfferAnswer, ReflectionPoints, SessionPageActions, SessionPageHooks } from '@/features/sessionPage';
import type { AfterNote, ConversationStore } from '../conversation/store';
import { noteHash } from '../conversation/store';
import type { NextSessionPlanner } from '../tours/nextSession';
import { recordNoteSignal } from '../news/asks';
import { acceptRecap, declineRecap, markAsked, markCopied, readRecapLog, recapDecision, remember, RECAP_LOG_KEY, REFLECT_OFFER_KEY, type RecapLog } from '../recap/offerLog';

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
export function assistantSessionHooks(d: HookDeps): SessionPageHooks & { pageActions: (sessionId: string) => SessionPageActions | null } {
  let page: { sessionId: string; actions: SessionPageActions } | null = null;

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
      const state = d.store.get();
      const reason = recapDecision(
        {
          sessionId: input.sessionId,
          clientId: input.clientId,
          isDemo: input.isDemo,
          hintsOff: !state.nudgesEnabled,
          hidden: hiddenNow(d),
          recording: d.recording(),
          // The recap is written from the note, so a ready note is all it needs.
          cached: input.noteReady,
        },
        recapLog(d),
      );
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

    afterNoteAway(): void {},
    offerClientFeedback(): void {},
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
