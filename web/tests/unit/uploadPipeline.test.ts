import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../fakes/cloud/server.mjs';
import { createFakeRecordingProgram, type FakeRecordingProgram } from '../../fakes/desktop/fake-recording.js';
import { fakeDesktop, noDesktop, signedInClient } from './helpers';
import { failureKind, isRealFailure, UploadPipeline } from '@/features/upload/lib/pipeline';
import { Backoff } from '@/features/upload/lib/backoff';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let sb: SupabaseClient;
let program: FakeRecordingProgram;
let pipeline: UploadPipeline;
let sleeps: number[];
let online = true;
let now = Date.now();
let userId = '';

const AUDIO = Uint8Array.from({ length: 70_001 }, (_, i) => (i * 31 + 7) & 0xff);

function draft(n: number, over: Record<string, unknown> = {}) {
  return {
    id: `draft-${n}-1`,
    path: `/rec/recording-${n}.flac`,
    created_at_ms: n,
    size_bytes: AUDIO.length,
    duration_s: 1200,
    recorded_duration_s: 1200,
    client: { id: 'client-1', label: 'Velna', avatar: '' },
    status: 'ready',
    notes: ['', '  First point ', 'Second'],
    title: 'From the draft',
    methodology_id: null,
    session_id: null,
    session_therapist_id: null,
    session_bound_at_ms: null,
    uploaded_at_ms: null,
    quality_flags: null,
    quality_reported: false,
    server_status: null,
    server_failure_code: null,
    ...over,
  };
}

const sessions = () => cloud.tables.visible('sessions', userId) as Array<Record<string, unknown>>;
const fnCalls = (name: string) => cloud.calls.filter((c: { kind: string; name?: string }) => c.kind === 'function' && c.name === name);
const fail = (fn: string, status: number, times = 1) =>
  fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ function: fn, status, times }) });

beforeAll(async () => {
  cloud = await startFakeCloud();
  ({ client: sb, userId } = await signedInClient(cloud));
});
afterAll(async () => {
  await cloud.close();
});

beforeEach(() => {
  program = createFakeRecordingProgram({ now: () => now });
  fakeDesktop({ commands: program.commands });
  sleeps = [];
  online = true;
  now = Date.now();
  pipeline = new UploadPipeline({
    client: () => sb,
    now: () => now,
    sleep: async (ms) => void sleeps.push(ms),
    online: () => online,
  });
});
afterEach(() => noDesktop());

describe('upload pipeline', () => {
  it('creates the session, uploads byte-identical audio, finalizes and marks the draft uploaded', async () => {
    const n = 1_700_000_000_001;
    program.addDraft(draft(n), AUDIO);
    const seen: string[] = [];
    const r = await pipeline.uploadRecording({ clientId: 'client-1', path: `/rec/recording-${n}.flac`, onSessionId: (id) => seen.push(id) });
    expect(r).toMatchObject({ ok: true });
    const sid = (r as { sessionId: string }).sessionId;
    expect(seen).toEqual([sid]);
    const create = fnCalls('create_session').at(-1).body;
    expect(create).toMatchObject({
      client_id: 'client-1', source_kind: 'upload_audio', capture_source: 'recording', audio_mime_type: 'audio/flac',
      audio_file_size: AUDIO.length, is_multichannel: true, idempotency_key: `recording-${n}`,
    });
    const stored = cloud.storage.get(`audio/${userId}/${sid}/audio`);
    expect(Buffer.compare(stored.bytes, Buffer.from(AUDIO))).toBe(0);
    expect(stored.contentType).toBe('audio/flac');
    const d = program.drafts[0] as Record<string, unknown>;
    expect(d.session_id).toBe(sid);
    expect(d.session_therapist_id).toBe(userId);
    expect(d.uploaded_at_ms).toBe(now);
    expect(sessions().find((s) => s.id === sid)?.status).toBe('ready_for_transcription');
    const notes = cloud.tables.visible('session_notes', userId).filter((x: { session_id: string }) => x.session_id === sid);
    expect(notes.map((x: Record<string, unknown>) => [x.text, x.position, x.recording_draft_note_index])).toEqual([
      ['First point', 0, 1],
      ['Second', 1, 2],
    ]);
    expect(sessions().find((s) => s.id === sid)?.title).toBe('From the draft');
    const reports = program.calls.filter((c) => c.report).map((c) => c.report);
    expect(reports).toEqual([
      { type: 'assigned', family: `recording-${n}` },
      { type: 'upload', family: `recording-${n}`, outcome: 'saved' },
    ]);
  });

  it('an early session is reused by the upload, and the idempotency key keeps one session per family', async () => {
    const n = 1_700_000_000_002;
    program.addDraft(draft(n), AUDIO);
    const path = `/rec/recording-${n}.flac`;
    const before = fnCalls('create_session').length;
    const early = await pipeline.openRecordingSession({ clientId: 'client-1', path });
    expect(early.ok).toBe(true);
    const sid = (early as { sessionId: string }).sessionId;
    expect(fnCalls('create_session').at(-1).body.audio_file_size).toBeUndefined();
    const up = await pipeline.uploadRecording({ clientId: 'client-1', path });
    expect(up).toMatchObject({ ok: true, sessionId: sid });
    expect(fnCalls('create_session').length).toBe(before + 1);
    // A replay of the family returns the same session.
    program.drafts[0].session_id = null;
    const again = await pipeline.openRecordingSession({ clientId: 'client-1', path });
    expect(again).toEqual({ ok: true, sessionId: sid });
  });

  it('short recordings need confirmation unless already bound; unknown durations follow the flag', async () => {
    program.addDraft(draft(11, { duration_s: 299 }), AUDIO);
    program.addDraft(draft(12, { duration_s: null }), AUDIO);
    expect(await pipeline.uploadRecording({ clientId: 'client-1', path: '/rec/recording-11.flac' })).toEqual({ ok: false, reason: 'short_recording_needs_confirmation' });
    expect(program.calls.filter((c) => c.report).at(-1)?.report).toEqual({ type: 'upload', family: 'recording-11', outcome: 'attention' });
    expect((await pipeline.uploadRecording({ clientId: 'client-1', path: '/rec/recording-12.flac' })).ok).toBe(false);
    expect((await pipeline.uploadRecording({ clientId: 'client-1', path: '/rec/recording-12.flac', confirmUnknownDuration: false })).ok).toBe(true);
    expect((await pipeline.uploadRecording({ clientId: 'client-1', path: '/rec/recording-11.flac', shortRecordingConfirmed: true })).ok).toBe(true);
  });

  it('create_session answering 401 is retried once after a refresh', async () => {
    program.addDraft(draft(21), AUDIO);
    await fail('create_session', 401);
    const before = fnCalls('create_session').length;
    const r = await pipeline.uploadRecording({ clientId: 'client-1', path: '/rec/recording-21.flac' });
    expect(r.ok).toBe(true);
    expect(fnCalls('create_session').length).toBe(before + 2);
  });

  it('a failing create keeps the error class name and status', async () => {
    program.addDraft(draft(22), AUDIO);
    await fail('create_session', 503, 2);
    const r = await pipeline.uploadRecording({ clientId: 'client-1', path: '/rec/recording-22.flac' });
    expect(r).toEqual({ ok: false, reason: 'create_failed', errorStatus: 503, errorCode: 'FunctionsHttpError' });
    expect(failureKind(r)).toBe('server');
    expect(isRealFailure(r)).toBe(true);
    online = false;
    await fail('create_session', 500, 1);
    await pipeline.uploadRecording({ clientId: 'client-1', path: '/rec/recording-22.flac' });
    expect(program.calls.filter((c) => c.report).at(-1)?.report).toMatchObject({ outcome: 'offline' });
  });

  it('an upload call that fails while finalize succeeds is ok; when finalize fails too it is upload_failed', async () => {
    program.addDraft(draft(31), AUDIO);
    const path = '/rec/recording-31.flac';
    // First run stores the audio but the draft is not marked: fail finalize three times.
    await fail('finalize_upload', 500, 3);
    const first = await pipeline.uploadRecording({ clientId: 'client-1', path });
    expect(first).toMatchObject({ ok: false, reason: 'finalize_failed' });
    expect(sleeps).toEqual([1500, 1500]);
    const sessionsBefore = fnCalls('create_session').length;
    program.failNext('upload_recording', 'upload_chunk_failed');
    const second = await pipeline.uploadRecording({ clientId: 'client-1', path });
    expect(second.ok).toBe(true);
    expect(fnCalls('create_session').length).toBe(sessionsBefore); // the cached target was reused
    program.addDraft(draft(32), AUDIO);
    program.failNext('upload_recording', 'upload_chunk_failed');
    expect(await pipeline.uploadRecording({ clientId: 'client-1', path: '/rec/recording-32.flac' })).toMatchObject({ ok: false, reason: 'upload_failed' });
  });

  it('busy: the same path in flight here, or upload_in_flight from the program', async () => {
    program.addDraft(draft(41), AUDIO);
    const path = '/rec/recording-41.flac';
    const a = pipeline.uploadRecording({ clientId: 'client-1', path });
    const b = await pipeline.uploadRecording({ clientId: 'client-1', path });
    expect(b).toEqual({ ok: false, reason: 'busy' });
    expect((await a).ok).toBe(true);
    program.addDraft(draft(42), AUDIO);
    program.failNext('upload_recording', 'upload_in_flight');
    expect(await pipeline.uploadRecording({ clientId: 'client-1', path: '/rec/recording-42.flac' })).toMatchObject({ ok: false, reason: 'busy' });
  });

  it('without a signed-in user the result is no_auth and the flow waits for sign-in', async () => {
    const anon = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
    const p = new UploadPipeline({ client: () => anon, now: () => now, sleep: async () => undefined, online: () => true });
    program.addDraft(draft(51), AUDIO);
    expect(await p.uploadRecording({ clientId: 'client-1', path: '/rec/recording-51.flac' })).toEqual({ ok: false, reason: 'no_auth' });
    expect(program.calls.filter((c) => c.report).at(-1)?.report).toMatchObject({ outcome: 'signedOut' });
    const none = new UploadPipeline({ client: () => null, now: () => now, sleep: async () => undefined, online: () => true });
    expect(await none.uploadRecording({ clientId: 'client-1', path: '/rec/recording-51.flac' })).toEqual({ ok: false, reason: 'no_supabase' });
  });
});

describe('back-off', () => {
  it('follows the delay table and stays at 30 minutes', () => {
    const b = new Backoff();
    const delays = [1, 2, 3, 4, 5, 6, 7].map(() => b.noteFailure('recording-1', 0));
    expect(delays).toEqual([60_000, 120_000, 300_000, 900_000, 1_800_000, 1_800_000, 1_800_000]);
    expect(b.isBackedOff('recording-1', 1_799_999)).toBe(true);
    expect(b.isBackedOff('recording-1', 1_800_000)).toBe(false);
    b.clear('recording-1');
    expect(b.isBackedOff('recording-1', 0)).toBe(false);
  });
});

describe('reconciliation after a restart', () => {
  it('uploads ready drafts with a client, skips known-short ones, backs off on failure', async () => {
    program.addDraft(draft(61), AUDIO);
    program.addDraft(draft(62, { duration_s: 120 }), AUDIO);
    program.addDraft(draft(63, { client: null }), AUDIO);
    program.addDraft(draft(64), AUDIO);
    program.failNext('recording_file_size', 'recording_stat_failed');
    await pipeline.reconcileRecordings();
    const byId = (n: number) => program.drafts.find((d) => d.id === `draft-${n}-1`) as Record<string, unknown>;
    // The first candidate's size could not be read: it waits a minute; the others went on.
    expect(byId(61).uploaded_at_ms).toBeNull();
    expect(byId(64).uploaded_at_ms).toBe(now);
    expect(byId(62).session_id).toBeNull();
    expect(byId(63).session_id).toBeNull();
    const failed = 61;
    expect(pipeline.backoff.isBackedOff('recording-61', now)).toBe(true);
    await pipeline.reconcileRecordings();
    expect(byId(failed).uploaded_at_ms).toBeNull();
    now += 60_000;
    await pipeline.reconcileRecordings();
    expect(byId(failed).uploaded_at_ms).toBe(now);
  });

  it('a bound session row missing twice unbinds a never-uploaded draft; ready sessions clean up', async () => {
    program.addDraft(draft(71, { session_id: 'sessions-gone', session_therapist_id: userId, session_bound_at_ms: now, client: { id: 'client-1', label: 'V', avatar: '' }, duration_s: 100 }), AUDIO);
    await pipeline.reconcileRecordings();
    expect(program.drafts[0].session_id).toBe('sessions-gone');
    await pipeline.reconcileRecordings();
    expect(program.drafts[0].session_id).toBeNull();
    expect(program.calls.some((c) => c.log === 'unbind family=recording-71 reason=row_gone_unuploaded')).toBe(true);

    const open = await pipeline.openRecordingSession({ clientId: 'client-1', path: '/rec/recording-71.flac' });
    const sid = (open as { sessionId: string }).sessionId;
    sessions().find((s) => s.id === sid)!.status = 'ready';
    await pipeline.reconcileRecordings();
    expect(program.drafts).toHaveLength(0);
  });

  it('mirrors a failed session into the draft and reopens a stale upload', async () => {
    program.addDraft(draft(81), AUDIO);
    const open = await pipeline.openRecordingSession({ clientId: 'client-1', path: '/rec/recording-81.flac' });
    const sid = (open as { sessionId: string }).sessionId;
    Object.assign(sessions().find((s) => s.id === sid)!, { status: 'failed', failure_code: 'upload_never_arrived' });
    await pipeline.reconcileRecordings();
    expect(fnCalls('retry_session_processing').at(-1).body).toEqual({ session_id: sid, allow_upload_reopen: true });
    expect(program.calls.some((c) => c.log === 'resume family=recording-81 reason=stale_upload_reopen')).toBe(true);
    expect(program.drafts[0].uploaded_at_ms).toBe(now);

    Object.assign(sessions().find((s) => s.id === sid)!, { status: 'failed_terminal', failure_code: 'stt_failed', upload_finalized_at: '2026-12-16T00:00:00Z' });
    await pipeline.reconcileRecordings();
    expect(program.drafts[0]).toMatchObject({ server_status: 'failed_terminal', server_failure_code: 'stt_failed' });
  });

  it('does not sweep while the auth-blocked latch is set', async () => {
    program.addDraft(draft(91), AUDIO);
    const changes: boolean[] = [];
    pipeline.onAuthBlockedChange((b) => changes.push(b));
    pipeline.setAuthBlocked(true);
    pipeline.setAuthBlocked(true);
    await pipeline.reconcileRecordings();
    expect(program.drafts[0].session_id).toBeNull();
    pipeline.setAuthBlocked(false);
    expect(changes).toEqual([true, false]);
  });
});
