// The validated view of the program's drafts list and thin wrappers around the draft field commands.
import { errorText, invoke, invokeOr } from '@/desktop';
import type { RecordingClient } from './types';
import { familyOfPath } from './family';
import { logRecordingRecovery, reasonText } from './recoveryLog';

export interface DraftView {
  id: string;
  path: string;
  family: string;
  created_at_ms: number;
  size_bytes?: number;
  duration_s?: number;
  recorded_duration_s?: number;
  client: RecordingClient | null;
  status: 'recording' | 'processing' | 'ready';
  notes: string[];
  title: string | null;
  methodology_id: string | null;
  session_id: string | null;
  session_therapist_id: string | null;
  session_bound_at_ms: number | null;
  uploaded_at_ms: number | null;
  quality_flags: string[] | null;
  quality_reported: boolean;
  server_status: string | null;
  server_failure_code: string | null;
}

const DRAFT_ID = /^draft-\d+-\d+$/;
const STATUSES = new Set(['recording', 'processing', 'ready']);

export const isDraftId = (v: unknown): v is string => typeof v === 'string' && DRAFT_ID.test(v);
const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const strOrNull = (v: unknown): string | null | undefined => (v === null || v === undefined ? null : typeof v === 'string' ? v : undefined);
const numOrNull = (v: unknown): number | null | undefined => (v === null || v === undefined ? null : finite(v) ? v : undefined);

function clientOf(v: unknown): RecordingClient | null | undefined {
  if (v === null || v === undefined) return null;
  if (typeof v !== 'object') return undefined;
  const c = v as Record<string, unknown>;
  if (typeof c.id !== 'string') return undefined;
  const label = c.label === undefined || c.label === null ? '' : c.label;
  const avatar = c.avatar === undefined || c.avatar === null ? '' : c.avatar;
  if (typeof label !== 'string' || typeof avatar !== 'string') return undefined;
  return { id: c.id, label, avatar };
}

/** One record of drafts.json in the form the pages rely on, or null when it does not hold up. */
export function toDraftView(raw: unknown): DraftView | null {
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return null;
  const d = raw as Record<string, unknown>;
  if (!isDraftId(d.id) || typeof d.path !== 'string') return null;
  const family = familyOfPath(d.path);
  if (!family || !finite(d.created_at_ms)) return null;
  if (typeof d.status !== 'string' || !STATUSES.has(d.status)) return null;
  for (const k of ['size_bytes', 'duration_s', 'recorded_duration_s'] as const) {
    if (d[k] !== undefined && d[k] !== null && !finite(d[k])) return null;
  }
  const client = clientOf(d.client);
  if (client === undefined) return null;
  const notes = d.notes === undefined || d.notes === null ? [] : d.notes;
  if (!Array.isArray(notes) || !notes.every((n) => typeof n === 'string')) return null;
  const flags = d.quality_flags === undefined || d.quality_flags === null ? null : d.quality_flags;
  if (flags !== null && (!Array.isArray(flags) || !flags.every((n) => typeof n === 'string'))) return null;
  const strs = ['title', 'methodology_id', 'session_id', 'session_therapist_id', 'server_status', 'server_failure_code'] as const;
  const s: Record<string, string | null> = {};
  for (const k of strs) {
    const v = strOrNull(d[k]);
    if (v === undefined) return null;
    s[k] = v;
  }
  const bound = numOrNull(d.session_bound_at_ms);
  const uploaded = numOrNull(d.uploaded_at_ms);
  if (bound === undefined || uploaded === undefined) return null;
  const view: DraftView = {
    id: d.id,
    path: d.path,
    family,
    created_at_ms: d.created_at_ms,
    client,
    status: d.status as DraftView['status'],
    notes: notes as string[],
    title: s.title,
    methodology_id: s.methodology_id,
    session_id: s.session_id,
    session_therapist_id: s.session_therapist_id,
    session_bound_at_ms: bound,
    uploaded_at_ms: uploaded,
    quality_flags: flags as string[] | null,
    quality_reported: d.quality_reported === true,
    server_status: s.server_status,
    server_failure_code: s.server_failure_code,
  };
  if (finite(d.size_bytes)) view.size_bytes = d.size_bytes;
  if (finite(d.duration_s)) view.duration_s = d.duration_s;
  if (finite(d.recorded_duration_s)) view.recorded_duration_s = d.recorded_duration_s;
  return view;
}

/** The program answers the drafts.json text as raw bytes; a test double may answer the list itself. */
export function decodeDraftsAnswer(answer: unknown): unknown {
  try {
    if (Object.prototype.toString.call(answer) === '[object ArrayBuffer]') {
      return JSON.parse(new TextDecoder().decode(new Uint8Array(answer as ArrayBuffer)));
    }
    if (ArrayBuffer.isView(answer)) {
      const v = answer as ArrayBufferView;
      return JSON.parse(new TextDecoder().decode(new Uint8Array(v.buffer, v.byteOffset, v.byteLength)));
    }
    if (Array.isArray(answer) && answer.every((b) => typeof b === 'number')) {
      if (answer.length > 0) return JSON.parse(new TextDecoder().decode(Uint8Array.from(answer as number[])));
    }
    if (typeof answer === 'string') return JSON.parse(answer);
  } catch {
    return null;
  }
  return answer;
}

export async function listDraftViews(): Promise<DraftView[]> {
  const raw = decodeDraftsAnswer(await invokeOr<unknown>('list_drafts', undefined, null));
  if (!Array.isArray(raw)) return [];
  const out: DraftView[] = [];
  for (const r of raw) {
    const v = toDraftView(r);
    if (v) out.push(v);
  }
  return out;
}

export function latestRecordingDraft(drafts: DraftView[]): DraftView | null {
  let best: DraftView | null = null;
  for (const d of drafts) {
    if (d.status === 'recording' && (!best || d.created_at_ms > best.created_at_ms)) best = d;
  }
  return best;
}

export async function latestRecordingDraftId(): Promise<string | null> {
  return latestRecordingDraft(await listDraftViews())?.id ?? null;
}

export function draftOfFamily(drafts: DraftView[], family: string | null): DraftView | null {
  if (!family) return null;
  return drafts.find((d) => d.family === family) ?? null;
}

async function writeField(field: string, cmd: string, args: Record<string, unknown>): Promise<void> {
  try {
    await invoke(cmd, args);
  } catch (e) {
    const text = errorText(e);
    if (!text.includes('draft_not_found')) logRecordingRecovery(`draft_write_failed field=${field} reason=${reasonText(e)}`);
    throw e;
  }
}

export const setDraftNotes = (id: string, notes: string[]) => writeField('notes', 'set_draft_notes', { id, notes });
export const setDraftTitle = (id: string, title: string) => writeField('title', 'set_draft_title', { id, title });
export const setDraftClient = (id: string, client: RecordingClient | null) => writeField('client', 'set_draft_client', { id, client });
export const setDraftMethodology = (id: string, methodologyId: string | null) =>
  writeField('methodology', 'set_draft_methodology', { id, methodologyId });

export async function getDraftNotes(id: string): Promise<string[]> {
  const v = await invokeOr<unknown>('get_draft_notes', { id }, null);
  return Array.isArray(v) ? v.filter((n): n is string => typeof n === 'string') : [];
}
export async function getDraftTitle(id: string): Promise<string> {
  const v = await invokeOr<unknown>('get_draft_title', { id }, null);
  return typeof v === 'string' ? v : '';
}
export async function getDraftMethodology(id: string): Promise<string> {
  const v = await invokeOr<unknown>('get_draft_methodology', { id }, null);
  return typeof v === 'string' ? v : '';
}

export function isNoSpeech(d: DraftView): boolean {
  return (d.quality_flags ?? []).includes('no_speech') && d.notes.every((n) => n.trim() === '');
}

export function qualityBuckets(d: DraftView): { duration_bucket: string; mic_floor: string } {
  const secs = d.recorded_duration_s !== undefined ? d.recorded_duration_s : d.duration_s;
  let bucket = 'unknown';
  if (secs !== undefined && secs > 0) {
    const min = secs / 60;
    bucket = min < 5 ? '<5m' : min < 30 ? '5-30m' : min < 60 ? '30-60m' : '60m+';
  }
  return { duration_bucket: bucket, mic_floor: (d.quality_flags ?? []).includes('mic_floor_very_low') ? 'very_low' : 'room' };
}
