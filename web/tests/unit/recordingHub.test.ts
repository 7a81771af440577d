// The main window's recording background against the fake program and the fake cloud.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../fakes/cloud/server.mjs';
import { createFakeRecordingProgram, type FakeRecordingProgram } from '../../fakes/desktop/fake-recording.js';
import { draftRow, fakeDesktop, noDesktop, signedInClient } from './helpers';
import { CANCELLED_KEY, RecordingHub, WAITING_SIGNIN_TOAST, type ShortQuestion } from '@/features/recordingBackground/lib/hub';
import { UploadPipeline } from '@/features/upload/lib/pipeline';
import { StopClicks } from '@/features/recording/lib/stopClicks';
import { getStrings } from '@/i18n';
import { ANCHORS_KEY, ANCHOR_MAX_AGE_MS, takeWaitAnchor } from '@/features/noteReady/lib/noteReady';
import { registerAssistantToasts, registerToastHost, resetToastsForTests, type Toast } from '@/lib/toast';
import { uploadEta } from '@/features/recordingBackground/lib/eta';
import { startReconciliation } from '@/features/upload/lib/reconcileSchedule';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let sb: SupabaseClient;
let program: FakeRecordingProgram;
let toasts: Map<string, Toast>;
let fakeRecordingUploadGate: (() => Promise<void>) | null = null;
const AUDIO = Uint8Array.from({ length: 2048 }, (_, i) => (i * 7) & 0xff);
const nb = (s: string | undefined) => (s ?? '').replace(/\u00a0/g, ' ');

beforeAll(async () => {
  cloud = await startFakeCloud();
  sb = (await signedInClient(cloud)).client;
});
afterAll(async () => cloud.close());
beforeEach(() => {
  localStorage.clear();
  resetToastsForTests();
  toasts = new Map();
  registerToastHost({ show: (t) => void toasts.set(t.key ?? '', t), hide: (k) => void toasts.delete(k) });
  program = createFakeRecordingProgram();
  fakeDesktop({
    commands: {
      ...program.commands,
      delete_draft: (a: { id: string; force?: boolean }) => {
        const i = program.drafts.findIndex((d) => d.id === a.id);
        if (i < 0) return { __error: 'draft_not_found' };
        if (program.drafts[i].session_id && !a.force) return { __error: 'draft_session_bound' };
        program.calls.push({ log: `delete ${a.id}${a.force ? ' force' : ''}` });
        program.drafts.splice(i, 1);
        return null;
      },
      upload_recording: async (a: unknown) => {
        const gate = fakeRecordingUploadGate;
        fakeRecordingUploadGate = null;
        if (gate) await gate();
        return program.commands.upload_recording(a as Record<string, unknown>);
      },
      mark_draft_quality_reported: (a: { id: string }) => {
        const d = program.drafts.find((x) => x.id === a.id);
        if (d) d.quality_reported = true;
        return null;
      },
    },
  });
});
afterEach(() => noDesktop());

function hub(opts: { signedIn?: boolean; deleteSession?: (id: string) => Promise<boolean> } = {}) {
  let t = 1_000_000;
  const timers: Array<{ fn: () => void; at: number } | null> = [];
  const pipeline = new UploadPipeline({ client: () => sb, now: () => t, sleep: async () => undefined, online: () => true });
  const questions: Array<ShortQuestion | null> = [];
  const h = new RecordingHub({
    pipeline,
    stopClicks: new StopClicks(() => t),
    now: () => t,
    strings: () => getStrings('en'),
    signedIn: async () => opts.signedIn ?? true,
    deleteSession: opts.deleteSession ?? (async () => true),
    setTimer: (fn, ms) => timers.push({ fn, at: t + ms }) - 1,
    clearTimer: (i) => void (timers[i as number] = null),
  });
  h.onQuestion((q) => questions.push(q));
  const advance = async (ms: number) => {
    t += ms;
    for (const [i, e] of timers.entries()) {
      if (e && e.at <= t) {
        timers[i] = null;
        e.fn();
      }
    }
    await new Promise((r) => setTimeout(r, 20));
  };
  return { h, pipeline, questions, advance };
}

const draft = draftRow;

const recordingSessions = async () => (await sb.from('sessions').select('id, idempotency_key')).data ?? [];

describe('recording background: cancel, delete, questions', () => {
  it('cancel during processing: the stopped line deletes the ready draft and no session is made', async () => {
    const { h } = hub();
    program.addDraft(draft(201, { status: 'processing', path: '/rec/recording-201.wav', duration_s: 100, recorded_duration_s: 100 }));
    await h.onCaptureLine('STATUS processing /rec/recording-201.wav');
    const toast = toasts.get('recording-201')!;
    expect(toast.actions?.map((a) => a.label)).toEqual(['Cancel']);
    toast.actions![0].onClick();
    await new Promise((r) => setTimeout(r, 20));
    expect(JSON.parse(localStorage.getItem(CANCELLED_KEY)!)).toEqual(['recording-201']);
    Object.assign(program.drafts[0], { status: 'ready', path: '/rec/recording-201.flac' });
    program.files.set('/rec/recording-201.flac', AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-201.flac');
    expect(program.drafts).toHaveLength(0);
    expect((await recordingSessions()).some((s) => s.idempotency_key === 'recording-201')).toBe(false);
    expect(JSON.parse(localStorage.getItem(CANCELLED_KEY)!)).toEqual([]);
    // A family is cancelled for the restarted hub too, until its draft is gone.
    localStorage.setItem(CANCELLED_KEY, JSON.stringify(['recording-9', 'not-a-family']));
    expect(hub().h.isCancelled('recording-9')).toBe(true);
    expect(hub().h.isCancelled('not-a-family')).toBe(false);
  });

  it('a silent recording without notes is deleted without asking', async () => {
    const { h, questions } = hub();
    program.addDraft(draft(202, { duration_s: 120, recorded_duration_s: 120, quality_flags: ['no_speech'] }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-202.flac');
    expect(program.drafts).toHaveLength(0);
    expect(questions.filter(Boolean)).toEqual([]);
    expect(nb(toasts.get('recording-202')?.title)).toBe('Recording deleted');
  });

  it('a 4-minute recording with speech asks once; Save uploads; no second question within five minutes', async () => {
    const { h, questions, advance } = hub();
    program.addDraft(draft(203, { duration_s: 240, recorded_duration_s: 240 }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-203.flac');
    expect(questions.at(-1)).toEqual({ family: 'recording-203', durationS: 240 });
    program.addDraft(draft(204, { duration_s: 200, recorded_duration_s: 200 }), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-204.flac');
    expect(questions.filter(Boolean)).toHaveLength(1);
    await h.answerShort('recording-203', true);
    expect(questions.at(-1)).toBeNull();
    expect(program.drafts.find((d) => d.id === 'draft-203-1')?.uploaded_at_ms).not.toBeNull();
    await h.onCaptureLine('STATUS stopped /rec/recording-204.flac');
    expect(questions.at(-1)).toEqual({ family: 'recording-204', durationS: 200 });
    await h.answerShort('recording-204', false);
    await advance(60_000);
    await h.onCaptureLine('STATUS stopped /rec/recording-204.flac');
    expect(program.drafts.find((d) => d.id === 'draft-204-1')).toBeUndefined();
  });

  it('a failed upload offers Retry and Delete; Undo within six seconds keeps it, then Delete removes the draft', async () => {
    const { h, advance } = hub();
    program.addDraft(draft(205), AUDIO);
    program.failNext('upload_recording', 'upload_chunk_failed', 1);
    const d = (await import('@/features/recording/lib/drafts')).listDraftViews;
    const r = await h.uploadDraft((await d())[0]);
    expect(r?.ok).toBe(false);
    const failed = toasts.get('recording-205')!;
    expect(failed.color).toBe('critical');
    expect(failed.actions?.map((a) => a.label)).toEqual(['Retry', 'Delete']);
    expect(nb(failed.message)).toMatch(/^Velna · /);

    failed.actions![1].onClick();
    expect(nb(toasts.get('recording-205')?.title)).toBe('Recording deleted');
    expect(program.calls.some((c) => c.report?.outcome === 'cancelled')).toBe(true);
    toasts.get('recording-205')!.actions![0].onClick();
    await advance(7_000);
    expect(program.drafts).toHaveLength(1);
    expect(toasts.get('recording-205')?.actions?.map((a) => a.label)).toEqual(['Retry', 'Delete']);
    // While a delete is pending the family is not uploaded.
    toasts.get('recording-205')!.actions![1].onClick();
    expect(await h.uploadDraft((await d())[0])).toBeNull();
    await advance(6_000);
    expect(program.drafts).toHaveLength(0);
    expect(program.calls.some((c) => c.log === 'delete draft-205-1 force')).toBe(true);
  });

  it('signed out: a waiting toast counts the recordings safe on this computer', async () => {
    const { h } = hub({ signedIn: false });
    program.addDraft(draft(206), AUDIO);
    program.addDraft(draft(207), AUDIO);
    program.addDraft(draft(208, { client: null }), AUDIO);
    await h.sweep();
    const t = toasts.get(WAITING_SIGNIN_TOAST)!;
    expect(nb(t.title)).toBe('Recordings saved on this computer');
    expect(nb(t.message)).toBe('2 recordings are safe here and will upload as soon as you sign in.');
    expect(toasts.has('recording-206')).toBe(false);
  });

  it('a recording stopped without a client drops its "Listening to your recording…" toast', async () => {
    const { h } = hub();
    program.addDraft(draft(230, { status: 'processing', client: null, path: '/rec/recording-230.wav' }));
    await h.onCaptureLine('STATUS processing /rec/recording-230.wav');
    expect(nb(toasts.get('recording-230')?.title)).toBe('Listening to your recording…');
    Object.assign(program.drafts[0], { status: 'ready', path: '/rec/recording-230.flac' });
    program.files.set('/rec/recording-230.flac', AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-230.flac');
    expect(toasts.has('recording-230')).toBe(false);
    expect(program.drafts[0].session_id).toBeNull();  // nothing went up without a client
  });

  it('the 30 s sweep leaves reconciliation to its own schedule', async () => {
    const { h, pipeline } = hub();
    const reconcile = vi.spyOn(pipeline, 'reconcileRecordings');
    program.addDraft(draft(231), AUDIO);
    await h.sweep();
    expect(program.drafts[0].uploaded_at_ms).not.toBeNull();
    expect(reconcile).not.toHaveBeenCalled();
    // A sign-in still starts one at once.
    h.onSignedIn();
    expect(reconcile).toHaveBeenCalledTimes(1);
  });

  it('the sweep marks reported quality flags', async () => {
    const { h } = hub({ signedIn: false });
    program.addDraft(draft(209, { quality_flags: ['mic_clipping', 'low_mic_level'], client: null }), AUDIO);
    await h.sweep();
    await h.sweep();
    expect(program.drafts[0].quality_reported).toBe(true);
  });

  it('the session made for a stopped recording gets a note-wait anchor at the stop time; stale anchors go', async () => {
    const { h, advance } = hub();
    await advance(0);
    localStorage.setItem(ANCHORS_KEY, JSON.stringify({ 'old-session': 1_000_000 - ANCHOR_MAX_AGE_MS - 1, 'kept-session': 1_000_000 - 5_000 }));
    program.addDraft(draft(220), AUDIO);
    await h.onCaptureLine('STATUS stopped /rec/recording-220.flac');
    const sessionId = program.drafts.find((d) => d.id === 'draft-220-1')?.session_id as string;
    expect(sessionId).toBeTruthy();
    expect(JSON.parse(localStorage.getItem(ANCHORS_KEY)!)).toEqual({ 'kept-session': 1_000_000 - 5_000, [sessionId]: 1_000_000 });
    expect(takeWaitAnchor(sessionId, 1_000_000)).toBe(1_000_000);
  });

  it('an upload without a stop time notes no anchor', async () => {
    const { h } = hub();
    program.addDraft(draft(221), AUDIO);
    const { listDraftViews } = await import('@/features/recording/lib/drafts');
    const r = await h.uploadDraft((await listDraftViews()).find((d) => d.id === 'draft-221-1')!);
    expect(r?.ok).toBe(true);
    expect(localStorage.getItem(ANCHORS_KEY)).toBeNull();
  });

  it('progress shows in steps of five; on the session page the toast waits, and comes back on leaving', async () => {
    const { h, advance } = hub();
    program.addDraft(draft(210, { status: 'processing' }), AUDIO);
    // The session made while the post-pass runs binds the family.
    await h.onCaptureLine('STATUS processing /rec/recording-210.wav');
    program.drafts[0].status = 'ready';
    const messages: string[] = [];
    registerToastHost({
      show: (t) => {
        toasts.set(t.key ?? '', t);
        if (t.key === 'recording-210') messages.push(nb(t.message ?? t.title));
      },
      hide: (k) => void toasts.delete(k),
    });
    const { listDraftViews } = await import('@/features/recording/lib/drafts');
    const { emit } = await import('@/desktop');
    let sessionId = '';
    fakeRecordingUploadGate = async () => {
      for (const percent of [0, 3, 5, 7, 12, 99]) await emit('vantor-upload-progress', { path: '/rec/recording-210.flac', percent });
      await emit('vantor-upload-progress', { path: '/rec/other.flac', percent: 50 });
      sessionId = program.drafts[0].session_id as string;
      h.setShownSession(sessionId);
      expect(toasts.has('recording-210')).toBe(false);
      h.setShownSession(null);
      expect(nb(toasts.get('recording-210')?.title)).toBe('Listening to your recording… · 99%');
    };
    const r = await h.uploadDraft((await listDraftViews())[0]);
    expect(r?.ok).toBe(true);
    expect(messages.filter((m) => m.endsWith('%')).map((m) => m.replace(/^.* · /, ''))).toEqual(['0%', '5%', '12%', '99%', '99%']);
    // "Writing the summary…" is the same entry: hidden on its page, back on leaving, gone after twelve seconds.
    expect(nb(toasts.get('recording-210')?.title)).toBe('Writing the summary…');
    h.setShownSession(sessionId);
    expect(toasts.has('recording-210')).toBe(false);
    h.setShownSession(null);
    expect(nb(toasts.get('recording-210')?.title)).toBe('Writing the summary…');
    h.setShownSession(sessionId);
    await advance(12_000);
    h.setShownSession(null);
    expect(toasts.has('recording-210')).toBe(false);
  });
});

describe('recording background: toasts on the assistant\'s stack', () => {
  let stack: Map<string, Toast>;
  beforeEach(() => {
    stack = new Map();
    registerAssistantToasts({ show: (t) => void stack.set(t.key ?? '', t), hide: (k) => void stack.delete(k), active: () => true });
  });
  const failCreate = (status: number, times: number) =>
    fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ function: 'create_session', status, times }) });

  it.each([
    ['no first sample', undefined, 5_000, 50, null],
    ['too soon after the first sample', { at: 0, pct: 10 }, 1_499, 60, null],
    ['no rise since the first sample', { at: 0, pct: 10 }, 9_000, 10, null],
    ['seconds, rounded to tens', { at: 0, pct: 10 }, 2_000, 30, { unit: 'seconds', n: 10 }],
    ['seconds, at least ten', { at: 0, pct: 0 }, 2_000, 99, { unit: 'seconds', n: 10 }],
    ['forty-five seconds rounds to fifty', { at: 0, pct: 0 }, 10_000, 18, { unit: 'seconds', n: 50 }],
    ['minutes past a minute', { at: 0, pct: 10 }, 62_000, 40, { unit: 'minutes', n: 2 }],
  ])('time estimate: %s', (_name, first, now, pct, want) => {
    expect(uploadEta(first, now, pct)).toEqual(want);
  });

  it('upload entries go to the stack with progress and an estimate; one that leaves the stack is forgotten', async () => {
    const { h, advance } = hub();
    program.addDraft(draft(220), AUDIO);
    const { listDraftViews } = await import('@/features/recording/lib/drafts');
    const { emit } = await import('@/desktop');
    const seen: Array<[number | undefined, string | undefined]> = [];
    fakeRecordingUploadGate = async () => {
      const send = async (percent: number) => {
        await emit('vantor-upload-progress', { path: '/rec/recording-220.flac', percent });
        const t = stack.get('recording-220')!;
        seen.push([t.progress, t.eta === undefined ? undefined : nb(t.eta)]);
      };
      expect(stack.get('recording-220')?.progress).toBe(-1);
      await send(10);
      await advance(1_000);
      await send(20);
      await advance(1_000);
      await send(30);
      await advance(60_000);
      await send(40);
    };
    const r = await h.uploadDraft((await listDraftViews())[0]);
    expect(r?.ok).toBe(true);
    expect(seen).toEqual([
      [10, undefined],
      [20, undefined],
      [30, '≈ 10 s left'],
      [40, '≈ 2 min left'],
    ]);
    // The page's own host never saw the entry.
    expect(toasts.has('recording-220')).toBe(false);
    const saved = stack.get('recording-220')!;
    expect([nb(saved.title), nb(saved.eta), saved.progress, saved.durationMs]).toEqual(['Writing the summary…', 'usually ≈ 2 min', -1, 12_000]);
    expect(nb(saved.message)).toMatch(/^Velna · /);

    // The stack let it go: leaving the session page does not bring it back.
    stack.delete('recording-220');
    saved.onDismiss!();
    const sessionId = program.drafts[0].session_id as string;
    h.setShownSession(sessionId);
    h.setShownSession(null);
    expect(stack.has('recording-220')).toBe(false);
  });

  it('a retry measures its own progress, not the failed attempt\'s', async () => {
    const { h, advance } = hub();
    program.addDraft(draft(222), AUDIO);
    const { listDraftViews } = await import('@/features/recording/lib/drafts');
    const { emit } = await import('@/desktop');
    const send = (percent: number) => emit('vantor-upload-progress', { path: '/rec/recording-222.flac', percent });
    fakeRecordingUploadGate = async () => {
      await send(10);
      program.failNext('upload_recording', 'upload_chunk_failed', 1);
    };
    expect((await h.uploadDraft((await listDraftViews())[0]))?.ok).toBe(false);
    await advance(60_000);
    let eta: string | undefined = 'unset';
    fakeRecordingUploadGate = async () => {
      await send(20);
      eta = stack.get('recording-222')!.eta;
    };
    expect((await h.uploadDraft((await listDraftViews())[0]))?.ok).toBe(true);
    expect(eta).toBeUndefined();
  });

  it('a server failure says the recording is safe; a failed session delete offers Retry', async () => {
    const deletes: string[] = [];
    const { h } = hub({
      // The first attempt fails, the retry goes through.
      deleteSession: async (id) => {
        deletes.push(id);
        return deletes.length > 1;
      },
    });
    program.addDraft(draft(221), AUDIO);
    await failCreate(503, 3);
    const { listDraftViews } = await import('@/features/recording/lib/drafts');
    const r = await h.uploadDraft((await listDraftViews())[0]);
    expect(r?.ok === false && r.errorStatus).toBe(503);
    const t = stack.get('recording-221')!;
    expect([nb(t.title), nb(t.message), t.color]).toEqual(['Upload paused on our end', 'The recording is safe on this computer and will upload by itself.', 'warning']);
    await failCreate(503, 0);

    program.drafts[0].session_id = 'session-221';
    await h.finishDelete((await listDraftViews())[0]);
    const failed = stack.get('recording-221')!;
    expect([nb(failed.title), failed.actions?.map((a) => a.label)]).toEqual(['Couldn’t delete the recording. Please try again.', ['Retry']]);
    failed.actions![0].onClick();
    await vi.waitFor(() => expect(program.drafts).toHaveLength(0));
    expect(deletes).toEqual(['session-221', 'session-221']);
  });
});

describe('reconciliation schedule', () => {
  it('runs 8 s after the main page mounts, then every three minutes, until stopped', () => {
    vi.useFakeTimers();
    try {
      let runs = 0;
      const stop = startReconciliation(async () => void (runs += 1));
      vi.advanceTimersByTime(7_999);
      expect(runs).toBe(0);
      vi.advanceTimersByTime(1);
      expect(runs).toBe(1);
      vi.advanceTimersByTime(179_999);
      expect(runs).toBe(1);
      vi.advanceTimersByTime(1);
      expect(runs).toBe(2);
      vi.advanceTimersByTime(180_000 * 3);
      expect(runs).toBe(5);
      stop();
      vi.advanceTimersByTime(3_600_000);
      expect(runs).toBe(5);
    } finally {
      vi.useRealTimers();
    }
  });
});
