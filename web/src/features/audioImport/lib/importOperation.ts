// The import chain every entry shares (upload dialog, history import, client page): type check,
// conversion (the file as chosen when it fails), session creation, upload, mark on the draft.
import { errorText, isDesktop, listen } from '@/desktop';
import { track } from '@/analytics';
import { getSupabaseClient } from '@/cloud/client';
import { sessionTargetOf } from '@/features/upload';
import { acceptedAudioType, storedAudioForm } from './audioTypes';
import { convertForUpload } from './convert';
import { markImportUploaded } from './persist';
import { uploadImported, type UploadImportedReason } from './uploadImported';

export interface ImportFileRequest {
  file: File;
  clientId: string;
  clientKind: 'real' | 'demo';
  clientLabel?: string;
  /** "YYYY-MM-DD"; today (local) when absent. */
  sessionDate?: string;
  onProgress?: (p: { percent: number; totalBytes: number; uploadedBytes: number }) => void;
  onSessionId?: (sessionId: string) => void;
  /** The file reached the program and uploads there even when this page goes. */
  onBackground?: () => void;
  shouldAbort?: () => boolean;
}

export type ImportFileFailure =
  | 'unsupported_file'
  | 'no_container'
  | 'profile_required'
  | 'not_available'
  | 'create_failed'
  | UploadImportedReason;

export type ImportFileResult =
  | { ok: true; sessionId: string; path: string | null; busy: boolean }
  | { ok: false; reason: ImportFileFailure; message?: string; sessionId: string | null; path: string | null };

function today(): string {
  const d = new Date();
  const two = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

async function functionError(error: unknown): Promise<string> {
  const e = error as { message?: string; context?: unknown };
  let text = e?.message ?? errorText(error);
  if (e?.context instanceof Response) {
    try {
      const j = (await e.context.clone().json()) as { error?: unknown; message?: unknown };
      text = [j.error, j.message, text].filter((x) => typeof x === 'string').join(' ');
    } catch {
      /* not JSON */
    }
  }
  return text;
}

export async function importSessionFile(req: ImportFileRequest): Promise<ImportFileResult> {
  const chosenType = acceptedAudioType(req.file);
  if (!chosenType) return { ok: false, reason: 'unsupported_file', sessionId: null, path: null };
  const c = getSupabaseClient();
  if (!c) return { ok: false, reason: 'no_supabase', sessionId: null, path: null };
  const started = { mode: 'upload', client_kind: req.clientKind };
  track('first_value_started', started);
  track('recording_started', started);

  let file: File = req.file;
  let type = chosenType;
  try {
    const converted = await convertForUpload(req.file);
    file = converted.file;
    type = converted.mimeType;
  } catch {
    // The file as chosen goes up instead.
  }
  const form = storedAudioForm(type);
  if (!form) {
    track('recording_upload_failed', { reason: 'create_failed' });
    return { ok: false, reason: 'no_container', sessionId: null, path: null };
  }

  const { data, error } = await c.functions.invoke('create_session', {
    body: {
      client_id: req.clientId,
      source_kind: 'upload_audio',
      capture_source: 'import',
      session_date: req.sessionDate ?? today(),
      audio_mime_type: form.type,
      audio_file_size: file.size,
    },
  });
  const target = error ? null : sessionTargetOf(data, form.type);
  if (!target) {
    const text = error ? await functionError(error) : 'create_session gave no session';
    const reason: ImportFileFailure = text.includes('therapist_profile_required')
      ? 'profile_required'
      : text.includes('function not found')
        ? 'not_available'
        : 'create_failed';
    return { ok: false, reason, message: text, sessionId: null, path: null };
  }
  req.onSessionId?.(target.session_id);
  const total = file.size;
  const report = (percent: number) => {
    const p = Math.min(100, Math.max(0, Math.round(percent)));
    req.onProgress?.({ percent: p, totalBytes: total, uploadedBytes: Math.round((total * p) / 100) });
  };
  let stopFollowing: (() => void) | null = null;
  try {
    const result = await uploadImported({
      file,
      ext: form.ext,
      created: target,
      clientId: req.clientId,
      clientLabel: req.clientLabel,
      onProgress: report,
      onPersisted: (path) => {
        if (!path) return;
        if (isDesktop()) req.onBackground?.();
        stopFollowing = listen<{ path?: string; percent?: number }>('vantor-upload-progress', (p) => {
          if (p?.path === path && typeof p.percent === 'number') report(p.percent);
        });
      },
      shouldAbort: req.shouldAbort,
    });
    if (result.ok) {
      await markImportUploaded(result.path);
      track('source_uploaded', { telemetry_source_id: target.telemetry_session_id ?? '', source_kind: 'audio', upload_intent: 'create_session' });
      return { ok: true, sessionId: target.session_id, path: result.path, busy: false };
    }
    // The program is already uploading this file: it finishes there.
    if (result.reason === 'busy') return { ok: true, sessionId: target.session_id, path: result.path, busy: true };
    if (result.reason === 'upload_failed' || result.reason === 'finalize_failed') {
      track('recording_upload_failed', { reason: result.reason, telemetry_source_id: target.telemetry_session_id ?? '' });
    }
    return { ok: false, reason: result.reason, sessionId: target.session_id, path: result.path };
  } finally {
    (stopFollowing as (() => void) | null)?.();
  }
}
