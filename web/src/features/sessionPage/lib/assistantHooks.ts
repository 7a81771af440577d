// What the session page offers the assistant and asks of it. The assistant owns every policy
// behind these calls; until it provides its own, the defaults do nothing.
import { createContext, useContext } from 'react';

export interface SessionPageActions {
  /** Opens the transcript at the turn. */
  jumpToTurn: (turnId: string) => void;
  /** Adds a free session note; false for empty text or a failed write. */
  addNote: (text: string) => Promise<boolean>;
  /** Sets the session's own title at once; restored when the write fails. */
  renameSession: (title: string) => Promise<{ ok: boolean; previousTitle: string | null }>;
}

export interface ReflectionPoints {
  sessionId: string;
  /** Texts of the live points that are not report formats. */
  points: string[];
  /** The therapist's own points among them. */
  ownPoints: string[];
  methodSlug: string | null;
  methodLabel: string | null;
}

export interface AfterNoteInput {
  sessionId: string;
  clientId: string | null;
  isDemo: boolean;
  noteReady: boolean;
  transcriptReady: boolean;
  pointCount: number;
}

/** "not_cached": the recap cannot be decided yet; the page asks again a little later. */
export type OfferAnswer = 'offered' | 'not_cached' | 'skipped';

export interface FeedbackOfferInput {
  sessionId: string;
  clientId: string;
}

export type NextSessionProposal =
  | { kind: 'planned'; startsAt: string }
  | { kind: 'proposal'; clientName: string; startsAt: string; book: () => Promise<boolean> };

export interface SessionPageHooks {
  /** The page's actions while it shows the session; the returned function withdraws them. */
  registerActions: (sessionId: string, actions: SessionPageActions) => () => void;
  /** The points to reflect on, or null when reflection is not possible on this page. */
  reflection: (points: ReflectionPoints | null) => void;
  /** Asked once the note is ready and the page has been in view long enough. */
  offerAfterNote: (input: AfterNoteInput) => OfferAnswer;
  /** The window went away after some dwell; the assistant may notify instead of offering. */
  afterNoteAway: (input: AfterNoteInput) => void;
  offerClientFeedback: (input: FeedbackOfferInput) => void;
  /** The client recap of this session was copied from the share dialog. */
  recapCopied: (input: { sessionId: string; clientId: string | null }) => void;
  /** Follows the wait tour's proposal for the next session with this client. */
  watchNextSession: (sessionId: string, onChange: (p: NextSessionProposal | null) => void) => () => void;
  /** The note was read for a while, or one of its points was edited. */
  noteSignal: (kind: 'read' | 'edited') => void;
}

const nothing = () => undefined;

export const NO_SESSION_HOOKS: SessionPageHooks = Object.freeze({
  registerActions: () => nothing,
  reflection: nothing,
  offerAfterNote: () => 'skipped' as const,
  afterNoteAway: nothing,
  offerClientFeedback: nothing,
  recapCopied: nothing,
  watchNextSession: () => nothing,
  noteSignal: nothing,
});

export const SessionPageHooksContext = createContext<SessionPageHooks>(NO_SESSION_HOOKS);

export function useSessionPageHooks(): SessionPageHooks {
  return useContext(SessionPageHooksContext);
}

/**
 * Counts the time the page was visible and focused and says when to ask for an offer. After the
 * first ask it keeps asking on each tick while the answer is "not_cached", up to `extraS` more.
 */
export class DwellOffer {
  private dwell = 0;
  private askedAt: number | null = null;
  private finished = false;

  constructor(
    private readonly needS: number,
    private readonly extraS = 0,
  ) {}

  get seconds(): number {
    return this.dwell;
  }

  get done(): boolean {
    return this.finished;
  }

  /** One tick of `stepS` seconds; true when the offer should be asked now. */
  tick(inView: boolean, stepS: number): boolean {
    if (this.finished || !inView) return false;
    this.dwell += stepS;
    if (this.dwell < this.needS) return false;
    if (this.askedAt === null) this.askedAt = this.dwell;
    return true;
  }

  answer(a: OfferAnswer): void {
    if (a !== 'not_cached' || this.askedAt === null || this.dwell - this.askedAt >= this.extraS) this.finished = true;
  }

  /** Ends the count without asking (the window went away, or the page decided otherwise). */
  finish(): void {
    this.finished = true;
  }
}

/** Texts of live non-report-format points, and the therapist's own among them. */
export function reflectionTexts(points: { text: string; source: string | null; block_key: string; deleted_at: string | null }[], isReportFormat: (key: string) => boolean): { points: string[]; ownPoints: string[] } {
  const live = points.filter((p) => !p.deleted_at && !isReportFormat(p.block_key) && p.text.trim());
  return { points: live.map((p) => p.text.trim()), ownPoints: live.filter((p) => p.source === 'manual').map((p) => p.text.trim()) };
}
