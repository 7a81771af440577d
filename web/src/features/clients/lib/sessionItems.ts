// The Sessions tab's list items: position, title, duration and processing state of each session.
import type { NoteRow, SessionRow, TranscriptRow } from '../api/pageData';

export type Processing = 'uploading' | 'transcribing' | 'analyzing' | 'error' | 'moving' | null;

export interface SessionItem {
  id: string;
  position: number;
  title: string;
  durationMinutes: number | null;
  date: string;
  processing: Processing;
  status: string;
  canRetry: boolean;
  isFailed: boolean;
}

export const TITLE_MAX = 78;

export function processingOf(status: string): Processing {
  if (status === 'uploading') return 'uploading';
  if (status === 'ready_for_transcription' || status === 'transcribing') return 'transcribing';
  if (status === 'transcribed' || status === 'analyzing' || status === 'generating_note') return 'analyzing';
  if (status === 'failed' || status === 'failed_terminal') return 'error';
  return null;
}

const dateOf = (s: SessionRow) => s.session_date ?? s.created_at;

/** 1-based positions in chronological order (session date, else creation; ties by creation). */
export function positions(sessions: readonly SessionRow[]): Map<string, number> {
  const sorted = [...sessions].sort((a, b) => dateOf(a).localeCompare(dateOf(b)) || a.created_at.localeCompare(b.created_at));
  return new Map(sorted.map((s, i) => [s.id, i + 1]));
}

/** The first usable line of a note: no heading, no bullet, no "(source: …)" tail, no bold marks. */
export function firstUsableLine(text: string): string | null {
  for (const raw of text.split('\n')) {
    if (/^\s*#/.test(raw)) continue;
    const line = raw
      .replace(/^\s*(?:[-*•+]|\d+[.)])\s+/, '')
      .replace(/\s*\((?:source|источник):[^)]*\)\s*$/i, '')
      .replace(/\*\*|__/g, '')
      .replace(/\s+/g, ' ')
      .trim();
    if (line) return line;
  }
  return null;
}

export function shorten(text: string, max = TITLE_MAX): string {
  if (text.length <= max) return text;
  const cut = text.slice(0, max - 1);
  const space = cut.lastIndexOf(' ');
  return `${(space > max / 2 ? cut.slice(0, space) : cut).trimEnd()}…`;
}

export interface TitleTexts {
  untitled: string;
  recording: string;
}

export function sessionTitle(s: SessionRow, latestNote: NoteRow | undefined, texts: TitleTexts): string {
  if (s.title?.trim()) return s.title.trim();
  if (s.ai_title?.trim()) return s.ai_title.trim();
  const line = latestNote ? firstUsableLine(latestNote.edited_body || latestNote.body || '') : null;
  if (line) return shorten(line);
  return s.status === 'ready' ? texts.untitled : texts.recording;
}

export function sessionItems(
  sessions: readonly SessionRow[],
  notes: readonly NoteRow[],
  transcripts: readonly TranscriptRow[],
  movingId: string | null,
  texts: TitleTexts,
): SessionItem[] {
  const pos = positions(sessions);
  const newestNote = new Map<string, NoteRow>();
  for (const n of [...notes].sort((a, b) => b.created_at.localeCompare(a.created_at))) if (!newestNote.has(n.session_id)) newestNote.set(n.session_id, n);
  const seconds = new Map(transcripts.filter((t) => typeof t.duration_seconds === 'number').map((t) => [t.session_id, t.duration_seconds as number]));
  return sessions.map((s) => {
    const secs = seconds.get(s.id);
    return {
      id: s.id,
      position: pos.get(s.id) ?? 0,
      title: sessionTitle(s, newestNote.get(s.id), texts),
      durationMinutes: secs === undefined ? null : Math.max(1, Math.round(secs / 60)),
      date: dateOf(s),
      processing: s.id === movingId ? 'moving' : processingOf(s.status),
      status: s.status,
      canRetry: s.status === 'failed',
      isFailed: s.status === 'failed' || s.status === 'failed_terminal',
    };
  });
}
