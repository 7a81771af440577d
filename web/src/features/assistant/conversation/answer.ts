// An answer message and the streamed events that build it, read defensively from the wire.
import type { SupervisionRequest } from '../commands/types';
import type { NoteCheck } from './reflect';

export type AnswerStatus = 'progress' | 'stream' | 'done' | 'error' | 'stopped';
export type AnswerMode = 'session' | 'client' | 'list' | 'short';
export type AnswerKind = 'answer' | 'refusal' | 'boundary';

export interface Citation {
  turnId: string;
  segmentIds: string[];
  start: number | null;
  sessionId?: string;
  sessionDate?: string;
  speaker?: 'therapist' | 'client' | null;
  text?: string;
  clientId?: string;
  clientName?: string;
}

export type Step =
  | { key: 'transcript'; turns: number }
  | { key: 'context'; notes: number; portrait: boolean }
  | { key: 'open_session'; date: string | null }
  | { key: 'facts'; sessions: number; items: number }
  | { key: 'search'; documents: number; clients: number }
  | { key: 'schedule' | 'boundary' | 'insights' | 'request' | 'supervision' };

export interface AnswerPart {
  kind: 'item' | 'text';
  title: string;
  text: string;
}

export interface AnswerMessage {
  id: number;
  role: 'vaxo';
  question: string;
  status: AnswerStatus;
  steps: Step[];
  answer: string;
  citations: Citation[];
  doubted: string[];
  recipe: string | null;
  mode?: AnswerMode;
  refused?: boolean;
  short?: Record<string, unknown> | null;
  answerKind?: AnswerKind;
  followUps?: string[];
  rephrase?: string[];
  near?: Citation | null;
  checked?: { sessions: number; notes: boolean; transcript: boolean } | null;
  suggest?: string;
  free?: boolean;
  parts: AnswerPart[];
  flagged?: boolean;
  errorCode?: string;
  supportive?: boolean;
  /** A note check's result, the note it checked, or the question starters shown instead. */
  check?: NoteCheck;
  checkNoteId?: string | null;
  starters?: boolean;
  /** A supervision answer's request and the sessions its text drew on, for a change request. */
  supervision?: SupervisionRequest & { sessionIds: string[] };
}

export interface DoneResult {
  answer: string;
  citations: Citation[];
  mode: AnswerMode;
  refused: boolean;
  short: Record<string, unknown> | null;
  answerKind: AnswerKind;
  followUps: string[];
  rephrase: string[];
  near: Citation | null;
  checked: { sessions: number; notes: boolean; transcript: boolean } | null;
  suggest: string;
  free: boolean;
  parts: AnswerPart[] | null;
  supportive: boolean;
}

export type AnswerEvent =
  | { type: 'delta'; text: string; part: number | null }
  | { type: 'part'; index: number; kind: 'item' | 'text'; title: string }
  | { type: 'reset' }
  | { type: 'step'; step: Step }
  | { type: 'verify'; doubted: string[] }
  | { type: 'done'; result: DoneResult };

type Obj = Record<string, unknown>;
const obj = (v: unknown): Obj => (v && typeof v === 'object' && !Array.isArray(v) ? (v as Obj) : {});
const count = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
const str = (v: unknown): string => (typeof v === 'string' ? v : '');
const strings = (v: unknown): string[] => (Array.isArray(v) ? v.filter((s): s is string => typeof s === 'string') : []);
const MODES: readonly string[] = ['session', 'client', 'list', 'short'];
const SIMPLE_STEPS: readonly string[] = ['schedule', 'boundary', 'insights', 'request', 'supervision'];

function readStep(d: Obj): Step | null {
  switch (d.key) {
    case 'transcript':
      return { key: 'transcript', turns: count(d.turns) };
    case 'context':
      return { key: 'context', notes: count(d.notes), portrait: d.portrait === true };
    case 'open_session':
      return { key: 'open_session', date: typeof d.date === 'string' ? d.date : null };
    case 'facts':
      return { key: 'facts', sessions: count(d.sessions), items: count(d.items) };
    case 'search':
      return { key: 'search', documents: count(d.documents), clients: count(d.clients) };
    default:
      return SIMPLE_STEPS.includes(str(d.key)) ? ({ key: d.key } as Step) : null;
  }
}

export function readCitation(v: unknown): Citation | null {
  const c = obj(v);
  const turnId = str(c.turn_id) || str(c.ref);
  if (!turnId) return null;
  const speaker = c.speaker === 'therapist' || c.speaker === 'client' ? c.speaker : null;
  const out: Citation = {
    turnId,
    segmentIds: strings(c.segment_ids),
    start: typeof c.start === 'number' && Number.isFinite(c.start) ? c.start : null,
    speaker,
  };
  if (str(c.session_id)) out.sessionId = str(c.session_id);
  if (str(c.session_date)) out.sessionDate = str(c.session_date);
  if (typeof c.text === 'string') out.text = c.text;
  if (str(c.client_id)) out.clientId = str(c.client_id);
  if (str(c.client_name)) out.clientName = str(c.client_name);
  return out;
}

function readParts(v: unknown): AnswerPart[] | null {
  if (!Array.isArray(v)) return null;
  return v.map((p) => {
    const o = obj(p);
    return { kind: o.kind === 'item' ? 'item' : 'text', title: str(o.title), text: str(o.text) };
  });
}

function readDone(d: Obj): DoneResult {
  const kind = d.answer_kind === 'refusal' || d.answer_kind === 'boundary' ? d.answer_kind : 'answer';
  const checked = d.checked && typeof d.checked === 'object' ? obj(d.checked) : null;
  return {
    answer: str(d.answer),
    citations: (Array.isArray(d.citations) ? d.citations : []).map(readCitation).filter((c): c is Citation => !!c),
    mode: (MODES.includes(str(d.mode)) ? d.mode : 'session') as AnswerMode,
    refused: d.refused === true,
    short: d.short && typeof d.short === 'object' ? obj(d.short) : null,
    answerKind: obj(d.boundary).kind ? 'boundary' : kind,
    followUps: strings(d.follow_ups),
    rephrase: strings(d.rephrase),
    near: d.near ? readCitation(d.near) : null,
    checked: checked ? { sessions: count(checked.sessions), notes: checked.notes === true, transcript: checked.transcript === true } : null,
    suggest: str(d.suggest),
    free: !!d.free,
    parts: readParts(d.parts),
    supportive: obj(d.boundary).kind === 'distress',
  };
}

/** One event of the stream by its name; null for unknown events and unknown steps. */
export function readAnswerEvent(name: string, data: unknown): AnswerEvent | null {
  const d = obj(data);
  switch (name) {
    case 'delta':
      return { type: 'delta', text: str(d.text), part: typeof d.part === 'number' && Number.isInteger(d.part) ? d.part : null };
    case 'part':
      return { type: 'part', index: Math.max(0, Math.floor(count(d.index))), kind: d.kind === 'item' ? 'item' : 'text', title: str(d.title) };
    case 'reset':
      return { type: 'reset' };
    case 'step': {
      const step = readStep(d);
      return step ? { type: 'step', step } : null;
    }
    case 'verify':
      return { type: 'verify', doubted: strings(d.doubted) };
    case 'done':
      return { type: 'done', result: readDone(d) };
    default:
      return null;
  }
}

/** The message after one event; deltas arrive already coalesced. */
export function applyAnswerEvent(m: AnswerMessage, e: AnswerEvent): AnswerMessage {
  switch (e.type) {
    case 'step':
      return { ...m, steps: [...m.steps, e.step] };
    case 'part': {
      const parts = m.parts.slice(0, e.index);
      parts[e.index] = { kind: e.kind, title: e.title, text: '' };
      return { ...m, parts, free: true };
    }
    case 'delta': {
      let parts = m.parts;
      if (e.part !== null && parts[e.part]) {
        parts = parts.slice();
        parts[e.part] = { ...parts[e.part], text: parts[e.part].text + e.text };
      }
      return { ...m, status: 'stream', answer: m.answer + e.text, parts };
    }
    case 'reset':
      return { ...m, answer: '' };
    case 'verify':
      return { ...m, doubted: e.doubted };
    case 'done': {
      const r = e.result;
      return {
        ...m,
        status: 'done',
        answer: r.answer || m.answer,
        citations: r.citations,
        mode: r.mode,
        refused: r.refused,
        short: r.short,
        answerKind: r.answerKind,
        followUps: r.followUps,
        rephrase: r.rephrase,
        near: r.near,
        checked: r.checked,
        suggest: r.suggest,
        free: r.free || m.free,
        parts: r.parts ?? m.parts,
        supportive: r.supportive,
      };
    }
  }
}
