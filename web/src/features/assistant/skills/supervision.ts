// The supervision text: a de-identified case the server writes from the client's sessions.
import type { SupervisionRequest } from '../commands/types';

export interface SupervisionCitation {
  turnId: string;
  segmentIds: string[];
  start: number | null;
  sessionId: string | null;
  sessionDate: string | null;
  speaker: 'therapist' | 'client' | null;
  text: string;
}

export interface SupervisionText {
  title: string;
  text: string;
  citations: SupervisionCitation[];
  sessionIds: string[];
}

export type SupervisionResult = { ok: true; value: SupervisionText } | { ok: false; code: string };

/** The server function `vaxo_supervision`: resolves to its data or to {error: code}. */
export type SupervisionCall = (body: Record<string, unknown>) => Promise<{ data: unknown; error: { code: string } | null }>;

function citation(raw: unknown): SupervisionCitation | null {
  if (!raw || typeof raw !== 'object') return null;
  const c = raw as Record<string, unknown>;
  if (typeof c.turn_id !== 'string') return null;
  const speaker = c.speaker === 'therapist' || c.speaker === 'client' ? c.speaker : null;
  return {
    turnId: c.turn_id,
    segmentIds: Array.isArray(c.segment_ids) ? c.segment_ids.filter((x): x is string => typeof x === 'string') : [],
    start: typeof c.start === 'number' && Number.isFinite(c.start) ? c.start : null,
    sessionId: typeof c.session_id === 'string' ? c.session_id : null,
    sessionDate: typeof c.session_date === 'string' ? c.session_date : null,
    speaker,
    text: typeof c.text === 'string' ? c.text : '',
  };
}

export async function writeSupervision(
  call: SupervisionCall,
  request: SupervisionRequest,
  line: string,
  language: string,
  previous: { text: string; sessionIds: string[] } | null = null,
  defaultTitle = '',
): Promise<SupervisionResult> {
  let reply: Awaited<ReturnType<SupervisionCall>>;
  try {
    reply = await call({
      ...(previous ? { previous: previous.text, session_ids: previous.sessionIds } : {}),
      client_id: request.clientId,
      session_id: request.sessionId,
      sessions: request.sessions,
      format: request.format,
      request: line,
      language: language || 'ru',
    });
  } catch {
    return { ok: false, code: 'failed' };
  }
  if (reply.error) return { ok: false, code: reply.error.code || 'failed' };
  const d = (reply.data ?? {}) as Record<string, unknown>;
  const text = typeof d.text === 'string' ? d.text.trim() : '';
  if (text === '') return { ok: false, code: 'failed' };
  return {
    ok: true,
    value: {
      title: typeof d.title === 'string' && d.title.trim() !== '' ? d.title.trim() : defaultTitle,
      text,
      citations: (Array.isArray(d.citations) ? d.citations : []).map(citation).filter((c): c is SupervisionCitation => c !== null),
      sessionIds: (Array.isArray(d.sessions) ? d.sessions : [])
        .map((s) => (s && typeof s === 'object' ? (s as { id?: unknown }).id : null))
        .filter((id): id is string => typeof id === 'string'),
    },
  };
}

/** The answer message's text: the title in bold, the text on the next line. */
export const supervisionAnswer = (s: SupervisionText) => `**${s.title}**\n${s.text}`;
