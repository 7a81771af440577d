export interface UploadRequest {
  clientId: string;
  path: string;
  shortRecordingConfirmed?: boolean;
  confirmUnknownDuration?: boolean;
  stopClickedAtMs?: number;
  stoppedAtMs?: number;
  onSessionId?: (sessionId: string) => void;
}

export type UploadReason =
  | 'busy'
  | 'no_supabase'
  | 'no_auth'
  | 'short_recording_needs_confirmation'
  | 'create_failed'
  | 'draft_bind_failed'
  | 'upload_failed'
  | 'finalize_failed';

export type UploadResult =
  | { ok: true; sessionId: string; telemetrySourceId?: string }
  | { ok: false; reason: UploadReason; errorStatus?: number; errorCode?: string; telemetrySourceId?: string };

export type OpenSessionResult =
  | { ok: true; sessionId: string }
  | { ok: false; reason: 'busy' | 'no_supabase' | 'no_auth' | 'create_failed' | 'draft_bind_failed' };

/** A failed server function with all that the service told: class name, status, code and message. */
export interface ServerFunctionError {
  name: string;
  status?: number;
  code: string;
  message: string;
}

export interface SessionTarget {
  session_id: string;
  telemetry_session_id?: string;
  audio_bucket: string;
  audio_path: string;
  tus_upload_url: string;
  contentType: string;
  replayed: boolean;
}
