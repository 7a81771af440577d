// What the local cloud puts in place of the service's transcription and note writing: short texts
// that say plainly they were not made from the recording.

export const STAND_IN = 'local-stand-in';

const TRANSCRIPT =
  '[Local stand-in] Nothing was transcribed. This recording is kept by the local cloud that comes with ' +
  'Vantor for trying it out, which does not listen to recordings. With a real cloud service the ' +
  "session's transcript appears here.";

const NOTE =
  '[Local stand-in] This note was not written from the recording. The local cloud that comes with Vantor ' +
  "only shows where a note goes; with a real cloud service the session's note appears here.";

/** The length of a FLAC stream from its STREAMINFO block, in seconds; null when it has none. */
export function flacSeconds(bytes) {
  if (!bytes || bytes.length < 42 || bytes.toString('latin1', 0, 4) !== 'fLaC') return null;
  if ((bytes[4] & 0x7f) !== 0) return null;
  const info = bytes.subarray(8, 42);
  const rate = (info[10] << 12) | (info[11] << 4) | (info[12] >> 4);
  const samples = (info[13] & 0x0f) * 2 ** 32 + info.readUInt32BE(14);
  if (!rate || !samples) return null;
  return Math.round((samples / rate) * 100) / 100;
}

/** The transcript and note rows of a session the stand-in "processed". */
export function standInResults(session, seconds, at) {
  const base = { therapist_id: session.therapist_id ?? null, session_id: session.id, created_at: at, updated_at: at };
  return {
    transcript: {
      ...base,
      provider: STAND_IN,
      provider_job_id: null,
      stt_model_version: STAND_IN,
      language_code: null,
      duration_seconds: seconds,
      segments: [{ id: 'segment-1', start: 0, end: seconds ?? 0, speaker: null, text: TRANSCRIPT }],
      role_assignment: null,
      body: TRANSCRIPT,
    },
    note: {
      ...base,
      block_set: null,
      status: 'ready',
      transcript_provider: STAND_IN,
      stt_model_version: STAND_IN,
      llm_provider: STAND_IN,
      llm_model: null,
      generated_at: at,
      saved_at: null,
      body: NOTE,
      edited_body: null,
    },
  };
}
