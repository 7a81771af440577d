// The seed account's recorded sessions: one ready with transcript, note points and audio, one still
// transcribing and one whose processing failed, for the session page.

export const SEEDED_SESSION_ID = '5e55a0e0-26aa-4c1d-9c7e-0000000000a1';
export const PROCESSING_SESSION_ID = '5e55a0e0-26aa-4c1d-9c7e-0000000000b2';
export const FAILED_SESSION_ID = '5e55a0e0-26aa-4c1d-9c7e-0000000000c3';
export const SEEDED_AUDIO_SECONDS = 96;

/** A quiet 8 kHz, 8-bit mono WAV of the given length. */
export function quietWav(seconds) {
  const rate = 8000;
  const n = rate * seconds;
  const b = Buffer.alloc(44 + n, 0x80);
  b.write('RIFF', 0, 'latin1');
  b.writeUInt32LE(36 + n, 4);
  b.write('WAVEfmt ', 8, 'latin1');
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20);
  b.writeUInt16LE(1, 22);
  b.writeUInt32LE(rate, 24);
  b.writeUInt32LE(rate, 28);
  b.writeUInt16LE(1, 32);
  b.writeUInt16LE(8, 34);
  b.write('data', 36, 'latin1');
  b.writeUInt32LE(n, 40);
  return b;
}

const TURNS = [
  ['therapist', 0, 'How did the week go since we last met?'],
  ['client', 6, 'Honestly, the new job kept me awake most nights. I lie there going over every email.'],
  ['therapist', 17, 'What goes through your mind when you replay those emails?'],
  ['client', 25, 'That I missed something and my manager will think I am not good enough.'],
  ['therapist', 38, 'That sounds exhausting. How strong is that worry from zero to ten?'],
  ['client', 46, 'About a seven. It drops when I go for a run in the morning.'],
  ['therapist', 58, 'Let us keep the runs and try a worry window at six in the evening this week.'],
  ['client', 70, 'Okay, I can try the worry window and write the thoughts down.'],
  ['therapist', 82, 'Good. Next time we look at what the notes show.'],
];

export const SUMMARY_CATALOG = [
  { block_key: 'risk', heading: 'Risks', is_lens: false, sort_order: 10 },
  { block_key: 'requestContext', heading: 'Request and context', is_lens: false, sort_order: 20 },
  { block_key: 'triggers', heading: 'Triggers', is_lens: false, sort_order: 30 },
  { block_key: 'autoThoughts', heading: 'Automatic thoughts', is_lens: true, sort_order: 40 },
  { block_key: 'emotions', heading: 'Emotions', is_lens: false, sort_order: 50 },
  { block_key: 'beliefs', heading: 'Beliefs', is_lens: true, sort_order: 60 },
  { block_key: 'focusPractices', heading: 'Focus and practices', is_lens: false, sort_order: 70 },
  { block_key: 'takeaways', heading: 'Takeaways', is_lens: false, sort_order: 80 },
  { block_key: 'homework', heading: 'Homework', is_lens: false, sort_order: 90, default_enabled: false },
  { block_key: 'soap', heading: 'SOAP note', is_lens: false, sort_order: 200, default_enabled: false },
  { block_key: 'verlauf', heading: 'Verlaufsdokumentation', is_lens: false, sort_order: 210, default_enabled: false },
];

export function seedSessions({ tables, storage, user }) {
  const uid = user.id;
  const at = '2026-12-10T10:00:00.000Z';
  // The profile and the methods come with the client page's seed (clientPage.mjs).
  tables.seed('note_templates', uid, [{ id: 'template-1', is_active: true, created_at: at }]);
  const base = {
    therapist_id: uid,
    client_id: 'client-2',
    source_kind: 'recording',
    title: null,
    is_demo: false,
    methodology_id: 'method-cbt',
    audio_deleted_at: null,
    failure_code: null,
    created_at: at,
    updated_at: at,
  };
  tables.seed('sessions', uid, [
    {
      ...base,
      id: SEEDED_SESSION_ID,
      session_date: '2026-12-10',
      status: 'ready',
      note_status: 'ready',
      ai_title: 'Sleep, the new job and a worry window',
      transcribed_at: '2026-12-10T11:00:00.000Z',
      audio_bucket: 'audio',
      audio_path: `${uid}/${SEEDED_SESSION_ID}/audio`,
    },
    {
      ...base,
      id: PROCESSING_SESSION_ID,
      session_date: '2026-12-12',
      status: 'transcribing',
      note_status: null,
      ai_title: null,
      transcribed_at: null,
      audio_bucket: 'audio',
      audio_path: null,
      created_at: '2026-12-12T10:00:00.000Z',
    },
    {
      ...base,
      id: FAILED_SESSION_ID,
      session_date: '2026-12-08',
      status: 'failed',
      note_status: null,
      ai_title: null,
      transcribed_at: null,
      audio_bucket: null,
      audio_path: null,
      failure_code: 'stt_failed',
      created_at: '2026-12-08T10:00:00.000Z',
    },
  ]);
  storage.set(`audio/${uid}/${SEEDED_SESSION_ID}/audio`, { bytes: quietWav(SEEDED_AUDIO_SECONDS), contentType: 'audio/wav', owner: uid });
  tables.seed('transcripts', uid, [
    {
      id: 'transcript-a1',
      therapist_id: uid,
      session_id: SEEDED_SESSION_ID,
      provider: 'seed',
      duration_seconds: SEEDED_AUDIO_SECONDS,
      segments: TURNS.map(([speaker, start, text], i) => ({ id: `seg-${i + 1}`, speaker, start, end: start + 6, text })),
      role_assignment: null,
      body: '',
      created_at: at,
    },
  ]);
  tables.seed('notes', uid, [
    { id: 'note-a1', therapist_id: uid, session_id: SEEDED_SESSION_ID, transcript_id: 'transcript-a1', block_set: null, status: 'ready', note_template_id: 'template-1', body: '', edited_body: null, created_at: at },
  ]);
  const point = (n, block_key, text, segs, extra = {}) => ({
    id: `point-a1-${n}`,
    therapist_id: uid,
    session_id: SEEDED_SESSION_ID,
    block_key,
    text,
    source: 'ai',
    status: 'accepted',
    level: 0,
    original_ai_text: text,
    transcript_segment_ids: segs,
    done_at: null,
    deleted_at: null,
    nli_status: null,
    nli_min_score: null,
    created_at: `2026-12-10T11:00:${String(n).padStart(2, '0')}.000Z`,
    ...extra,
  });
  tables.seed('note_points', uid, [
    point(1, 'risk', 'No risk signals in this session.', []),
    point(2, 'requestContext', 'Started a new job three weeks ago; sleep has been poor since.', ['seg-2']),
    point(3, 'triggers', 'Replaying work emails at night.', ['seg-2', 'seg-4']),
    point(4, 'autoThoughts', '“I missed something and my manager will think I am not good enough.”', ['seg-4']),
    point(5, 'emotions', 'Worry at about 7 out of 10, lower after morning runs.', ['seg-6'], { nli_status: 'ungrounded', nli_min_score: 0.2 }),
    point(6, 'takeaways', 'Keep the morning runs.', ['seg-6']),
    point(7, 'takeaways', 'Try a worry window at 6 pm and write the thoughts down.', ['seg-7', 'seg-8']),
  ]);
}
