// Rows the session page reads, and the page data built from them.

export const SESSION_COLUMNS =
  'id, therapist_id, client_id, source_kind, capture_source, session_date, status, audio_bucket, audio_path, expected_audio_size_bytes, ' +
  'actual_audio_size_bytes, audio_mime_type, provider, provider_job_id, transcription_retry_count, last_transcription_attempt_at, ' +
  'last_transcription_poll_at, retain_audio, upload_finalized_at, transcribed_at, audio_deleted_at, failed_at, failure_code, ai_title, title, ' +
  'note_status, note_attempts, note_last_attempt_at, telemetry_session_id, is_demo, is_multichannel, source_idempotency_key, methodology_id, ' +
  'vad_saved_pct, monitoring_alerted_at, demo_source_session_id, credit_hold_at, credit_hold_reason, credit_hold_until, created_at, updated_at';

export const CLIENT_COLUMNS =
  'id, therapist_id, display_name, contact, email, pronouns, avatar_path, avatar_updated_at, started_on, methodology_id, method_override, ' +
  'manual_pattern_notes, client_under_ru_regime, client_order_position, archived_at, is_demo, created_at, updated_at';

export const NOTE_COLUMNS =
  'id, therapist_id, session_id, transcript_id, block_set, status, transcript_provider, stt_model_version, llm_provider, llm_model, ' +
  'note_template_id, template_version, prompt_version, generated_at, saved_at, telemetry_note_id, created_at, updated_at';

export const TRANSCRIPT_COLUMNS =
  'id, therapist_id, session_id, provider, provider_job_id, stt_model_version, language_code, duration_seconds, segments, role_assignment, created_at, updated_at';

export interface SessionRow {
  id: string;
  therapist_id: string;
  client_id: string | null;
  session_date: string | null;
  status: string | null;
  audio_bucket: string | null;
  audio_path: string | null;
  audio_deleted_at: string | null;
  transcribed_at: string | null;
  failure_code: string | null;
  ai_title: string | null;
  title: string | null;
  note_status: string | null;
  is_demo: boolean | null;
  methodology_id: string | null;
  created_at: string | null;
  [column: string]: unknown;
}

export interface ClientRow {
  id: string;
  display_name: string | null;
  avatar_path: string | null;
  avatar_updated_at: string | null;
  methodology_id: string | null;
  method_override: string | null;
  archived_at: string | null;
  is_demo: boolean | null;
  [column: string]: unknown;
}

export interface NoteRow {
  id: string;
  transcript_id: string | null;
  note_template_id: string | null;
  block_set: unknown;
  body: string;
  edited_body: string;
  [column: string]: unknown;
}

export interface NotePointRow {
  id: string;
  session_id: string;
  block_key: string;
  text: string;
  source: string | null;
  status: string | null;
  level: number | null;
  original_ai_text: string | null;
  transcript_segment_ids: unknown;
  done_at: string | null;
  deleted_at: string | null;
  created_at: string | null;
  nli_status: string | null;
  nli_min_score: number | null;
}

export interface SessionNoteRow {
  id: string;
  text: string;
  position: number | null;
  created_at: string | null;
}

export interface TranscriptRow {
  id: string;
  duration_seconds: number | null;
  segments: unknown;
  role_assignment: unknown;
  body: string;
  [column: string]: unknown;
}

export interface SummaryPref {
  block_key: string;
  methodology_id: string | null;
  enabled: boolean;
  sort_order: number;
  width: 'half' | 'full';
}

export interface CatalogBlock {
  block_key: string;
  heading: string;
  is_lens: boolean;
  sort_order: number;
  default_enabled?: boolean;
}

export interface SummaryCatalog {
  methodologyId: string | null;
  blocks: CatalogBlock[];
}

export interface MethodologyRow {
  id: string;
  slug: string;
  names?: Record<string, string> | null;
  sort_order?: number | null;
  [column: string]: unknown;
}

export interface SidebarClient {
  id: string;
  avatarSrc: string | null;
  displayName: string;
  isDemo: boolean;
}

export interface SessionPageData {
  session: SessionRow;
  client: ClientRow & { avatarUrl: string | null };
  profile: Record<string, unknown> & { id: string };
  note: NoteRow | null;
  notePoints: NotePointRow[];
  sessionNotes: SessionNoteRow[];
  transcript: TranscriptRow | null;
  audioUrl: string | null;
  summaryLayout: { prefs: SummaryPref[]; catalog: SummaryCatalog | null };
  methodologies: MethodologyRow[];
  userMethodologyIds: string[];
  activeClients: SidebarClient[];
  therapistAvatarUrl: string | null;
}

export type SessionPageResult =
  | { status: 'ready'; data: SessionPageData }
  | { status: 'auth_required' | 'error' | 'profile_required' | 'missing' };
