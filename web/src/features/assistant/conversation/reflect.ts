// The note check: a session note's support and counterpoints from the transcript, read from the
// reflect function's reply, and the chat that follows it.
import type { Citation } from './answer';

export type ReflectCode = 'transcript_not_ready' | 'reflect_unavailable' | 'client_required' | 'note_required' | 'reflect_failed';

export interface NoteCheck {
  retelling: string;
  support: string[];
  against: string[];
  questions: string[];
  risk: string[];
  alternatives: string[];
  /** The user's own words when the note shows distress; the analysis is then left out. */
  distress: string | null;
  dropped: number;
  noQuotes: boolean;
  noPack: boolean;
}

export type CheckReply = { kind: 'starters' } | { kind: 'check'; check: NoteCheck; noteId: string | null; cached: boolean };

const KEPT: readonly ReflectCode[] = ['transcript_not_ready', 'reflect_unavailable', 'client_required', 'note_required'];

export function reflectCode(code: unknown): ReflectCode {
  return KEPT.includes(code as ReflectCode) ? (code as ReflectCode) : 'reflect_failed';
}

const rec = (v: unknown): Record<string, unknown> => (v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {});

/** Lines given as strings or as {text}; blanks dropped. */
function lines(v: unknown): string[] {
  if (!Array.isArray(v)) return [];
  return v.map((x) => (typeof x === 'string' ? x : typeof rec(x).text === 'string' ? (rec(x).text as string) : '')).map((x) => x.trim()).filter(Boolean);
}

const count = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? Math.floor(v) : 0);

/** Reads the check reply; null when it is neither starters nor a check. */
export function readCheckReply(data: unknown): CheckReply | null {
  const d = rec(data);
  if (d.starters === true) return { kind: 'starters' };
  if (!d.check || typeof d.check !== 'object') return null;
  const c = rec(d.check);
  const distress = rec(c.distress);
  const quote = typeof distress.quote === 'string' && distress.quote.trim() ? distress.quote.trim() : typeof c.distress === 'string' && c.distress.trim() ? c.distress.trim() : null;
  const check: NoteCheck = {
    retelling: typeof c.retelling === 'string' ? c.retelling.trim() : '',
    support: lines(c.support),
    against: lines(c.against),
    questions: lines(c.questions),
    risk: lines(d.risk),
    alternatives: lines(c.alternatives),
    distress: quote,
    dropped: count(c.dropped),
    noQuotes: c.no_quotes === true,
    noPack: c.no_pack === true,
  };
  return { kind: 'check', check, noteId: typeof d.note_id === 'string' ? d.note_id : null, cached: d.cached === true };
}

/** The answer text: the distress quote alone, else the retelling and one line per point. */
export function checkText(c: NoteCheck): string {
  if (c.distress) return c.distress;
  return [c.retelling, ...c.support.map((s) => `+ ${s}`), ...c.against.map((s) => `− ${s}`), ...c.questions.map((s) => `? ${s}`)].filter(Boolean).join('\n');
}

export function checkKind(c: NoteCheck): 'distress' | 'risk' | 'no_quotes' | 'full' {
  if (c.distress) return 'distress';
  if (c.risk.length) return 'risk';
  if (c.noQuotes || (!c.support.length && !c.against.length)) return 'no_quotes';
  return 'full';
}

export interface ChatReply {
  answer: string;
  citations: Citation[];
  distress: boolean;
}

/** Reads the chat reply; citations need a turn id. */
export function readChatReply(data: unknown): ChatReply | null {
  const d = rec(data);
  if (typeof d.answer !== 'string') return null;
  const citations: Citation[] = [];
  if (Array.isArray(d.citations)) {
    for (const x of d.citations) {
      const c = rec(x);
      if (typeof c.turn_id !== 'string' || !c.turn_id) continue;
      const speaker = c.speaker === 'therapist' || c.speaker === 'client' ? c.speaker : null;
      citations.push({
        turnId: c.turn_id,
        segmentIds: Array.isArray(c.segment_ids) ? c.segment_ids.filter((s): s is string => typeof s === 'string') : [],
        start: typeof c.start === 'number' && Number.isFinite(c.start) ? c.start : null,
        speaker,
        ...(typeof c.text === 'string' ? { text: c.text } : {}),
      });
    }
  }
  return { answer: d.answer, citations, distress: rec(d.boundary).kind === 'distress' };
}
