// Why a client file failed, as keys of the page's failure texts.

export type FailureReason =
  | 'notFound'
  | 'mime'
  | 'sizeChanged'
  | 'tooLarge'
  | 'tooLong'
  | 'sttOurs'
  | 'sttRetry'
  | 'generic'
  | 'finalize'
  | 'unsupportedProcessor'
  | 'route'
  | 'network'
  | 'expired';

const BY_CODE: Readonly<Record<string, FailureReason>> = {
  client_file_not_found: 'notFound',
  client_file_object_not_found: 'notFound',
  invalid_client_file_mime_type: 'mime',
  invalid_client_file_size: 'sizeChanged',
  client_file_too_large: 'tooLarge',
  stt_audio_too_long: 'tooLong',
  stt_provider_unavailable: 'sttOurs',
  stt_provider_error: 'sttOurs',
  stt_request_failed: 'sttRetry',
  stt_empty_transcript: 'sttRetry',
};

/** The reason for a failure code stored on a file row. */
export function storedFailure(code: string | null | undefined): FailureReason {
  return (code && BY_CODE[code]) || 'generic';
}

export const QUALITY_FLAGS = [
  'system_audio_missing',
  'mic_clipping',
  'high_echo_leakage',
  'low_mic_level',
  'aec_failed',
  'overlap_detected',
  'low_confidence_transcript',
  'transcript_summary_truncated',
] as const;
