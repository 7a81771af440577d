// An audio file made into a new session of the client: the session, then its recording.
import type { SupabaseClient } from '@supabase/supabase-js';
import { importExtension } from './limits';
import { resumableEndpoint, startKeepAsFile, type RunningUpload } from './keepAsFile';

export interface CreatedSession {
  id: string;
  bucket: string;
  path: string;
  endpoint: string;
}

export async function createImportSession(sb: SupabaseClient, clientId: string, date: string, mime: string, size: number): Promise<CreatedSession | null> {
  const { data, error } = await sb.functions.invoke('create_session', {
    body: { client_id: clientId, source_kind: 'upload_audio', capture_source: 'import', session_date: date, audio_mime_type: mime, audio_file_size: size },
  });
  const out = data as { session_id?: string; audio_bucket?: string; audio_path?: string; tus_upload_url?: string } | null;
  if (error || !out?.session_id || !out.audio_bucket || !out.audio_path) return null;
  return { id: out.session_id, bucket: out.audio_bucket, path: out.audio_path, endpoint: out.tus_upload_url ?? '' };
}

/** Sends the recording of an import session from this page; the tab has to stay open meanwhile. */
export function uploadSessionAudio(sb: SupabaseClient, backendUrl: string, accessToken: string, s: CreatedSession, file: File, mime: string, onProgress: (p: number) => void): RunningUpload {
  const run = startKeepAsFile(
    file,
    {
      endpoint: s.endpoint || resumableEndpoint(backendUrl),
      accessToken,
      fileId: s.id,
      bucket: s.bucket,
      path: s.path,
      mime,
      fingerprint: `vantor-session-audio-${s.id}-${file.size}-${mime}`,
    },
    onProgress,
  );
  const done = run.done.then(async (ok) => {
    if (!ok) return false;
    const { error } = await sb.functions.invoke('finalize_upload', { body: { session_id: s.id } });
    return !error;
  });
  return { done, abort: run.abort };
}

export function importable(mime: string): boolean {
  return importExtension(mime) !== null;
}
