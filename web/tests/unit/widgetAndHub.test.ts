import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../fakes/cloud/server.mjs';
import { createFakeRecordingProgram, type FakeRecordingProgram } from '../../fakes/desktop/fake-recording.js';
import { draftRow, fakeDesktop, noDesktop, signedInClient } from './helpers';
import { computeMood, hintTone, SilenceDetector } from '@/features/widget/lib/mood';
import { DEFAULT_AFTER_STOP, type AfterStopState } from '@/features/afterStop/lib/state';
import { RecordingHub } from '@/features/recordingBackground/lib/hub';
import { UploadPipeline } from '@/features/upload/lib/pipeline';
import { StopClicks } from '@/features/recording/lib/stopClicks';
import { getStrings } from '@/i18n';

const flow = (over: Partial<AfterStopState> = {}): AfterStopState => ({ ...DEFAULT_AFTER_STOP, ...over });
const base = { stopSucceeded: false, paused: false, failure: null, micSilent: false } as const;

describe('widget mood', () => {
  it.each([
    [{ flow: flow({ phase: 'failed' }) }, 'angry', 'uploadFailed', null],
    [{ flow: flow({ phase: 'waiting', wait: 'signedOut' }) }, 'calm', 'savingSignedOut', null],
    [{ flow: flow({ phase: 'waiting' }) }, 'worried', 'savingOffline', null],
    [{ flow: flow(), failure: 'stop' as const }, 'angry', 'stopFailed', 'stop'],
    [{ flow: flow(), stopSucceeded: true }, 'focus', 'saving', null],
    [{ flow: flow(), paused: true }, 'tired', null, null],
    [{ flow: flow(), micSilent: true }, 'angry', 'micSilent', null],
    [{ flow: flow({ phase: 'attention' }) }, 'notice', 'shortRecording', null],
  ])('%#', (args, emotion, hint, retry) => {
    expect(computeMood({ ...base, ...args })).toEqual({ emotion, hint, retry });
  });

  it('tones', () => {
    expect(hintTone('saved')).toBe('positive');
    expect(hintTone('pauseFailed')).toBe('critical');
    expect(hintTone('savedLocal')).toBe('warning');
    expect(hintTone('saving')).toBe('neutral');
  });

  it('the microphone is silent after a full minute below -44 dB, and one louder sample clears it', () => {
    const d = new SilenceDetector();
    const quiet = 10 ** (-50 / 20);
    expect(d.sample(quiet, 0)).toBe(false);
    expect(d.sample(quiet, 59_000)).toBe(false);
    expect(d.sample(0, 60_000)).toBe(true);
    expect(d.sample(0.1, 60_100)).toBe(false);
    expect(d.sample(quiet, 61_000)).toBe(false);
  });
});

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let sb: SupabaseClient;
let program: FakeRecordingProgram;
const AUDIO = Uint8Array.from({ length: 4096 }, (_, i) => i & 0xff);

beforeAll(async () => {
  cloud = await startFakeCloud();
  sb = (await signedInClient(cloud)).client;
});
afterAll(async () => cloud.close());
beforeEach(() => {
  program = createFakeRecordingProgram();
  fakeDesktop({ commands: { ...program.commands, delete_draft: (a: { id: string }) => {
    const i = program.drafts.findIndex((d) => d.id === a.id);
    if (i < 0) return { __error: 'draft_not_found' };
    program.drafts.splice(i, 1);
    return null;
  } } });
});
afterEach(() => noDesktop());

function hub(now = () => Date.now()) {
  const pipeline = new UploadPipeline({ client: () => sb, now, sleep: async () => undefined, online: () => true });
  const clicks = new StopClicks(now);
  const opened: string[] = [];
  const h = new RecordingHub({
    pipeline,
    stopClicks: clicks,
    now,
    strings: () => getStrings('en'),
    signedIn: async () => true,
    openSession: (id) => opened.push(id),
  });
  return { h, pipeline, clicks, opened };
}

// Still in the post-pass: the recording's .wav, processing.
const draft = (n: number, over: Record<string, unknown> = {}) => draftRow(n, { path: `/rec/recording-${n}.wav`, status: 'processing', ...over });

describe('recording background', () => {
  it('creates the session on "processing" and uploads the final file on "stopped"', async () => {
    const { h, opened } = hub();
    program.addDraft(draft(101));
    await h.onCaptureLine('STATUS processing /rec/recording-101.wav');
    expect(opened).toHaveLength(1);
    expect(program.drafts[0].session_id).toBe(opened[0]);
    Object.assign(program.drafts[0], { status: 'ready' });
    program.files.set('/rec/recording-101.flac', AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-101.flac');
    expect(program.drafts[0].uploaded_at_ms).not.toBeNull();
    const userId = (await sb.auth.getUser()).data.user!.id;
    const stored = cloud.storage.get(`audio/${userId}/${opened[0]}/audio`);
    expect(Buffer.compare(stored.bytes, Buffer.from(AUDIO))).toBe(0);
  });

  it('a short recording is not created early; a "save" answer uploads it confirmed', async () => {
    const { h, opened } = hub();
    program.addDraft(draft(102, { duration_s: 100, recorded_duration_s: 100, status: 'ready', path: '/rec/recording-102.flac' }), AUDIO);
    await h.onCaptureLine('STATUS processing /rec/recording-102.wav');
    expect(opened).toEqual([]);
    await h.onCaptureLine('STATUS stopped /rec/recording-102.flac');
    expect(program.drafts[0].session_id).toBeNull();
    await h.onShortAnswer({ family: 'recording-102', save: true });
    expect(program.drafts[0].uploaded_at_ms).not.toBeNull();
    expect(program.calls.some((c) => c.report?.type === 'shortAnswer')).toBe(true);
  });

  it('a "delete" answer reports the family cancelled and deletes its draft', async () => {
    const { h } = hub();
    program.addDraft(draft(103, { duration_s: 100, status: 'ready', path: '/rec/recording-103.flac' }), AUDIO);
    await h.onShortAnswer({ family: 'recording-103', save: false });
    expect(program.drafts).toHaveLength(0);
    expect(program.calls.find((c) => c.report?.outcome === 'cancelled')?.report).toEqual({ type: 'upload', family: 'recording-103', outcome: 'cancelled' });
    await h.onShortAnswer({ family: 'nope', save: false });
  });

  it('a short recording with speech asks once; Save uploads it confirmed, and no second question comes within five minutes', async () => {
    let now = 1_000_000;
    const { h } = hub(() => now);
    const questions: Array<unknown> = [];
    h.onQuestion((q) => questions.push(q));
    program.addDraft(draft(107, { duration_s: 240.4, recorded_duration_s: 241.6, status: 'ready', path: '/rec/recording-107.flac' }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-107.flac');
    expect(questions.at(-1)).toEqual({ family: 'recording-107', durationS: 242 });
    expect(program.drafts[0].session_id).toBeNull();
    await h.answerShort('recording-107', true);
    expect(questions.at(-1)).toBeNull();
    expect(program.drafts[0].uploaded_at_ms).not.toBeNull();

    program.addDraft(draft(108, { duration_s: 30, recorded_duration_s: 30, status: 'ready', path: '/rec/recording-108.flac' }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-108.flac');
    expect(questions.at(-1)).toEqual({ family: 'recording-108', durationS: 30 });
    await h.answerShort('recording-108', false);
    expect(program.drafts.some((d) => d.id === 'draft-108-1')).toBe(false);
    expect(program.calls.some((c) => c.report?.type === 'upload' && c.report?.family === 'recording-108' && c.report?.outcome === 'cancelled')).toBe(true);

    program.addDraft(draft(109, { duration_s: 30, recorded_duration_s: 30, status: 'ready', path: '/rec/recording-109.flac' }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-109.flac');
    expect(questions.at(-1)).toEqual({ family: 'recording-109', durationS: 30 });
    await h.answerShort('recording-109', false);
    const asked = questions.length;
    program.addDraft(draft(109, { duration_s: 30, recorded_duration_s: 30, status: 'ready', path: '/rec/recording-109.flac' }), AUDIO);
    now += 299_000;
    await h.onCaptureLine('STATUS stopped /rec/recording-109.flac');
    expect(questions).toHaveLength(asked);
    now += 2_000;
    await h.onCaptureLine('STATUS stopped /rec/recording-109.flac');
    expect(questions.at(-1)).toEqual({ family: 'recording-109', durationS: 30 });
  });

  it('a short recording without speech or notes is deleted without a question; one with a note is asked about', async () => {
    const { h } = hub();
    const questions: Array<unknown> = [];
    h.onQuestion((q) => questions.push(q));
    program.addDraft(draft(110, { duration_s: 20, recorded_duration_s: 20, status: 'ready', path: '/rec/recording-110.flac', quality_flags: ['no_speech'], notes: ['  '] }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-110.flac');
    expect(program.drafts.some((d) => d.id === 'draft-110-1')).toBe(false);
    expect(questions).toEqual([null]);

    program.addDraft(draft(111, { duration_s: 20, recorded_duration_s: 20, status: 'ready', path: '/rec/recording-111.flac', quality_flags: ['no_speech'], notes: ['called back'] }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-111.flac');
    expect(program.drafts.some((d) => d.id === 'draft-111-1')).toBe(true);
    expect(questions.at(-1)).toEqual({ family: 'recording-111', durationS: 20 });
  });

  it('a question whose recording turned out long enough closes when the sweep uploads it', async () => {
    const { h } = hub();
    const questions: Array<unknown> = [];
    h.onQuestion((q) => questions.push(q));
    program.addDraft(draft(113, { duration_s: null, recorded_duration_s: null, status: 'ready', path: '/rec/recording-113.flac' }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-113.flac');
    expect(questions.at(-1)).toEqual({ family: 'recording-113', durationS: 300 });
    Object.assign(program.drafts[0], { duration_s: 1200, recorded_duration_s: 1200 });
    await h.sweep();
    expect(program.drafts[0].uploaded_at_ms).not.toBeNull();
    expect(questions.at(-1)).toBeNull();
  });

  it("the widget's answer closes the open question of its family", async () => {
    const { h } = hub();
    const questions: Array<unknown> = [];
    h.onQuestion((q) => questions.push(q));
    program.addDraft(draft(112, { duration_s: 50, recorded_duration_s: 50, status: 'ready', path: '/rec/recording-112.flac' }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-112.flac');
    await h.onShortAnswer({ family: 'recording-999', save: true });
    expect(questions.at(-1)).toEqual({ family: 'recording-112', durationS: 50 });
    await h.onShortAnswer({ family: 'recording-112', save: true });
    expect(questions.at(-1)).toBeNull();
    expect(program.drafts[0].uploaded_at_ms).not.toBeNull();
  });

  it('the sweep uploads ready drafts left over from before a restart', async () => {
    const { h, pipeline } = hub();
    program.addDraft(draft(104, { status: 'ready', path: '/rec/recording-104.flac' }), AUDIO);
    program.addDraft(draft(105, { status: 'ready', path: '/rec/recording-105.flac', duration_s: 120, recorded_duration_s: 120 }), AUDIO);
    program.addDraft(draft(106, { status: 'ready', path: '/rec/recording-106.flac', duration_s: null, recorded_duration_s: null }), AUDIO);
    await h.sweep();
    expect(program.drafts.find((d) => d.id === 'draft-104-1')?.uploaded_at_ms).not.toBeNull();
    expect(program.drafts.find((d) => d.id === 'draft-105-1')?.uploaded_at_ms).toBeNull();
    // Unknown length: the sweep leaves it to the reconciliation, on its own schedule, which uploads it.
    expect(program.drafts.find((d) => d.id === 'draft-106-1')?.uploaded_at_ms).toBeNull();
    await pipeline.reconcileRecordings();
    expect(program.drafts.find((d) => d.id === 'draft-106-1')?.uploaded_at_ms).not.toBeNull();
  });
});
