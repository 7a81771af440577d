// Files of this page that are not finished server files yet: how each one starts out.
import { AUDIO_LIMIT, familyOf, isVideo, mimeFor, sizeLimit, type FileFamily } from './limits';
import type { FailureReason } from './failures';
import type { ClientFileRow } from '../api/pageData';

export type LocalStatus =
  | 'compressing'
  | 'compress_failed'
  | 'pending_audio'
  | 'rejected_type'
  | 'too_large'
  | 'uploading_audio'
  | 'uploading_file'
  | 'connection_lost';

export interface LocalRow {
  id: string;
  intent: null | 'create_session' | 'keep_as_file';
  family: FileFamily;
  file: File;
  fromVideo: boolean;
  mimeType: string;
  originalName: string;
  progressPercent: number;
  serverFile: ClientFileRow | null;
  serverSession: { id: string; date: string } | null;
  sessionDate: string | null;
  status: LocalStatus;
  failure: FailureReason | null;
}

function localId(): string {
  if (typeof crypto !== 'undefined' && 'randomUUID' in crypto) return `local-file-${crypto.randomUUID()}`;
  return `local-file-${Date.now()}-${Math.random().toString(36).slice(2, 10)}`;
}

/** A new row for a picked or dropped file; audio and video above the audio cap are refused before any conversion. */
export function localRowFor(file: File, intent: LocalRow['intent'] = null): LocalRow {
  const mime = mimeFor(file.name, file.type);
  const video = isVideo(file.name, file.type);
  const family = familyOf(file.name, file.type);
  let status: LocalStatus;
  if (family === 'unsupported') status = 'rejected_type';
  else if (family === 'audio') status = file.size > AUDIO_LIMIT ? 'too_large' : 'compressing';
  else status = file.size > sizeLimit(mime) ? 'too_large' : 'uploading_file';
  return {
    id: localId(),
    intent,
    family,
    file,
    fromVideo: video,
    mimeType: mime,
    originalName: file.name.trim() || 'Untitled file',
    progressPercent: 0,
    serverFile: null,
    serverSession: null,
    sessionDate: null,
    status,
    failure: null,
  };
}

/** Turns a file into a smaller audio file; null when it cannot. The audio import provides the real one. */
export type AudioConverter = (file: File) => Promise<{ file: File; mime: string } | null>;

/** Without a converter a plain audio file goes as it is and a video cannot be used. */
export const noConversion: AudioConverter = async () => null;

export interface Prepared {
  status: 'pending_audio' | 'compress_failed' | 'too_large';
  file: File;
  mime: string;
}

export async function prepareAudio(row: LocalRow, convert: AudioConverter): Promise<Prepared> {
  const converted = await convert(row.file).catch(() => null);
  if (!converted) {
    if (row.fromVideo) return { status: 'compress_failed', file: row.file, mime: row.mimeType };
    return { status: row.file.size > AUDIO_LIMIT ? 'too_large' : 'pending_audio', file: row.file, mime: row.mimeType };
  }
  return { status: converted.file.size > AUDIO_LIMIT ? 'too_large' : 'pending_audio', file: converted.file, mime: converted.mime };
}

/** "YYYY-MM-DD" of a time in the local calendar. */
export function dayKey(ms: number): string {
  const d = new Date(ms);
  const p = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}`;
}
