// A recording made in the browser becomes a session: created, its notes copied, uploaded by tus, finalized.
import { track } from '@/analytics';
import { getSupabaseClient } from '@/cloud/client';
import { logNotesTransferFailed, type DraftView } from '@/features/recording';
import { sessionTargetOf, uploadPipeline } from '@/features/upload';
import { uploadWithBrowserTus } from './browserTus';

const PROCESSING = new Set(['ready_for_transcription', 'transcribing', 'ready']);

export interface BrowserRecordingUpload {
  clientId: string;
  recordedAt: number;
  audio: Blob;
  channels: 1 | 2;
  recordingId: string;
  notes: string[];
  onProgress?: (percent: number) => void;
}

function localDate(ms: number): string {
  const d = new Date(ms);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

/** The notes in the form the notes copy takes: one draft of this recording. */
function notesDraft(req: BrowserRecordingUpload, sessionId: string): DraftView {
  return {
    id: `draft-${req.recordedAt}-0`,
    path: '',
    family: '',
    created_at_ms: req.recordedAt,
    client: null,
    status: 'ready',
    notes: req.notes,
    title: null,
    methodology_id: null,
    session_id: sessionId,
    session_therapist_id: null,
    session_bound_at_ms: null,
    uploaded_at_ms: null,
    quality_flags: null,
    quality_reported: false,
    server_status: null,
    server_failure_code: null,
  };
}

export async function uploadBrowserRecording(req: BrowserRecordingUpload): Promise<{ ok: boolean; sessionId?: string }> {
  const c = getSupabaseClient();
  if (!c) return { ok: false };
  const isFlac = req.audio.type === 'audio/flac';
  const contentType = isFlac ? 'audio/flac' : 'audio/wav';
  const { data, error } = await c.functions.invoke('create_session', {
    body: {
      client_id: req.clientId,
      source_kind: 'upload_audio',
      capture_source: 'recording',
      session_date: localDate(req.recordedAt),
      audio_mime_type: contentType,
      audio_file_size: req.audio.size,
      is_multichannel: req.channels === 2,
      idempotency_key: `web-${req.recordingId}`,
    },
  });
  const target = error ? null : sessionTargetOf(data, contentType);
  if (!target) {
    track('recording_upload_failed', { reason: 'create_failed' });
    return { ok: false };
  }
  const sessionId = target.session_id;
  const hasNotes = req.notes.some((n) => n.trim());
  const copyNotes = () => uploadPipeline.transferDraftNotes(c, sessionId, notesDraft(req, sessionId));
  let notesCopied = !hasNotes;
  if (hasNotes) {
    try {
      await copyNotes();
      notesCopied = true;
    } catch (e) {
      logNotesTransferFailed(`web-${req.recordingId}`, e);
    }
  }
  let processing = false;
  if (target.replayed) {
    const { data: row } = await c.from('sessions').select('id,status').eq('id', sessionId).maybeSingle();
    processing = PROCESSING.has((row as { status?: string } | null)?.status ?? '');
  }
  if (!processing) {
    const outcome = await uploadWithBrowserTus({
      audio: req.audio,
      target,
      fingerprint: `vantor-web-recording-${req.recordingId}`,
      accessToken: async () => (await c.auth.getSession()).data.session?.access_token ?? null,
      onProgress: req.onProgress,
    });
    if (!(await uploadPipeline.finalizeSession(sessionId))) {
      track('recording_upload_failed', { reason: outcome === 'ok' ? 'finalize_failed' : 'upload_failed' });
      return { ok: false };
    }
  }
  if (!notesCopied) await copyNotes().catch((e: unknown) => logNotesTransferFailed(`web-${req.recordingId}`, e));
  track('source_uploaded', { telemetry_source_id: target.telemetry_session_id ?? '', source_kind: 'audio', upload_intent: 'create_session' });
  return { ok: true, sessionId };
}
