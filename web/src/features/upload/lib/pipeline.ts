// Turns a finished local recording into a session at the cloud service: session creation (early or at
// upload time), the program's resumable upload, finalize, and the mark on the draft.
import type { Session, SupabaseClient } from '@supabase/supabase-js';
import { emit, errorText, invoke } from '@/desktop';
import { track } from '@/analytics';
import { getSupabaseClient } from '@/cloud/client';
import {
  familyOfPath,
  draftOfFamily,
  isDraftId,
  isNoSpeech,
  listDraftViews,
  qualityBuckets,
  type DraftView,
  logNotesTransferFailed,
  logRecordingRecovery,
} from '@/features/recording';
import { reportAssigned, reportUpload, type UploadOutcome } from '@/features/afterStop';
import { Backoff } from './backoff';
import type { OpenSessionResult, ServerFunctionError, SessionTarget, UploadRequest, UploadResult } from './types';

export const SHORT_RECORDING_S = 300;
const REFRESH_MARGIN_MS = 900_000;
const FINALIZE_TRIES = 3;
const FINALIZE_GAP_MS = 1_500;
const PROCESSING = new Set(['ready_for_transcription', 'transcribing', 'ready']);
const BOUND_GRACE_MS = 300_000;

export function contentTypeFor(path: string): string {
  const p = path.toLowerCase();
  if (p.endsWith('.flac')) return 'audio/flac';
  if (p.endsWith('.m4a')) return 'audio/mp4';
  if (p.endsWith('.mp3')) return 'audio/mpeg';
  return 'audio/wav';
}

export function localDateKey(ms: number): string {
  const d = new Date(ms);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

export function failureKind(r: UploadResult): 'auth' | 'server' | 'offline' | 'generic' {
  if (r.ok) return 'generic';
  if (r.errorStatus === 401) return 'auth';
  if (r.errorStatus === 403 || (r.errorStatus !== undefined && r.errorStatus >= 500)) return 'server';
  if (r.errorStatus === undefined && r.errorCode === 'FunctionsFetchError') return 'offline';
  return 'generic';
}

export function isRealFailure(r: UploadResult): boolean {
  return !r.ok && r.reason !== 'busy' && r.reason !== 'short_recording_needs_confirmation' && r.errorStatus !== 401;
}

export function outcomeFor(r: UploadResult, online: boolean): UploadOutcome | null {
  if (r.ok) return 'saved';
  if (r.reason === 'busy') return null;
  if (r.reason === 'short_recording_needs_confirmation') return 'attention';
  if (r.reason === 'no_auth') return 'signedOut';
  return online ? 'failed' : 'offline';
}

export interface PipelineDeps {
  client: () => SupabaseClient | null;
  now: () => number;
  sleep: (ms: number) => Promise<void>;
  online: () => boolean;
}

const defaultDeps: PipelineDeps = {
  client: getSupabaseClient,
  now: () => Date.now(),
  sleep: (ms) => new Promise((r) => setTimeout(r, ms)),
  online: () => typeof navigator === 'undefined' || navigator.onLine !== false,
};

type FnAnswer<T> = { data: T | null; error: ServerFunctionError | null };

interface SessionRow {
  id: string;
  status: string | null;
  upload_finalized_at: string | null;
  failure_code: string | null;
  audio_deleted_at: string | null;
}

export class UploadPipeline {
  private inFlight = new Set<string>();
  private targets = new Map<string, { target: SessionTarget; notesTransferred: boolean }>();
  private authBlocked = false;
  private authListeners = new Set<(blocked: boolean) => void>();
  readonly backoff = new Backoff();
  private rowMissing = new Map<string, number>();
  private fileMissing = new Map<string, number>();
  private sweeping = false;

  constructor(private deps: PipelineDeps = defaultDeps) {}

  // --- auth-blocked latch ------------------------------------------------------------------------
  isAuthBlocked(): boolean {
    return this.authBlocked;
  }
  setAuthBlocked(blocked: boolean): void {
    if (this.authBlocked === blocked) return;
    this.authBlocked = blocked;
    for (const cb of Array.from(this.authListeners)) cb(blocked);
  }
  onAuthBlockedChange(cb: (blocked: boolean) => void): () => void {
    this.authListeners.add(cb);
    return () => this.authListeners.delete(cb);
  }

  // --- server calls ------------------------------------------------------------------------------
  private async callFn<T>(c: SupabaseClient, name: string, body: unknown, token?: string): Promise<FnAnswer<T>> {
    try {
      const { data, error } = await c.functions.invoke(name, {
        body: body as Record<string, unknown>,
        ...(token ? { headers: { Authorization: `Bearer ${token}` } } : {}),
      });
      if (!error) return { data: data as T, error: null };
      const e = error as { name?: string; message?: string; context?: unknown };
      const out: ServerFunctionError = { name: e.name ?? 'Error', code: 'request_failed', message: e.message ?? 'request failed' };
      if (e.context instanceof Response) {
        out.status = e.context.status;
        try {
          const j = (await e.context.clone().json()) as { error?: unknown; message?: unknown };
          if (typeof j.error === 'string') out.code = j.error;
          if (typeof j.message === 'string') out.message = j.message;
        } catch {
          /* not JSON */
        }
      }
      return { data: null, error: out };
    } catch (e) {
      return { data: null, error: { name: e instanceof Error ? e.name : 'Error', code: 'request_failed', message: errorText(e) } };
    }
  }

  private async session(c: SupabaseClient, refresh: boolean): Promise<Session | null> {
    let s = (await c.auth.getSession()).data.session;
    if (refresh && s && typeof s.expires_at === 'number' && s.expires_at * 1000 - this.deps.now() < REFRESH_MARGIN_MS) {
      const r = await c.auth.refreshSession();
      if (r.data.session) s = r.data.session;
    }
    return s;
  }

  private async sessionStatus(c: SupabaseClient, id: string): Promise<string | null> {
    const { data } = await c.from('sessions').select('id,status').eq('id', id).maybeSingle();
    return (data as { status?: string } | null)?.status ?? null;
  }

  // --- notes -------------------------------------------------------------------------------------
  async transferDraftNotes(c: SupabaseClient, sessionId: string, draft: DraftView): Promise<void> {
    const s = await this.session(c, false);
    const uid = s?.user?.id;
    if (!uid) throw new Error('no_auth');
    const draftId = isDraftId(draft.id) ? draft.id : null;
    const existing = async () => {
      if (!draftId) return false;
      const { data, error } = await c
        .from('session_notes')
        .select('id')
        .eq('session_id', sessionId)
        .eq('therapist_id', uid)
        .eq('recording_draft_id', draftId)
        .limit(1);
      if (error) throw error;
      return (data ?? []).length > 0;
    };
    const rows: Record<string, unknown>[] = [];
    draft.notes.forEach((text, index) => {
      const t = text.trim();
      if (!t) return;
      rows.push({
        therapist_id: uid,
        session_id: sessionId,
        text: t,
        position: rows.length,
        source: 'manual',
        recording_draft_id: draftId,
        recording_draft_note_index: draftId ? index : null,
      });
    });
    if (rows.length > 0 && !(await existing())) {
      const { error } = await c.from('session_notes').insert(rows);
      if (error && !(error.code === '23505' && draftId && (await existing()))) throw error;
    }
    if (draft.methodology_id && draft.methodology_id.trim()) {
      const { error } = await c.from('sessions').update({ methodology_id: draft.methodology_id }).eq('id', sessionId).is('methodology_id', null);
      if (error) logRecordingRecovery(`methodology_copy_failed session=${sessionId}`);
    }
    if (draft.title && draft.title.trim()) {
      const { data, error } = await c.from('sessions').select('id,title').eq('id', sessionId).maybeSingle();
      if (error) throw error;
      const current = (data as { title?: string | null } | null)?.title;
      if (!current || !current.trim()) {
        const w = await c.from('sessions').update({ title: draft.title.trim() }).eq('id', sessionId);
        if (w.error) throw w.error;
      }
    }
  }

  // --- upload ------------------------------------------------------------------------------------
  async uploadRecording(req: UploadRequest): Promise<UploadResult> {
    await reportAssigned(req.path);
    let result: UploadResult;
    try {
      result = await this.core(req);
    } catch {
      result = { ok: false, reason: 'upload_failed' };
    }
    if (result.ok) this.setAuthBlocked(false);
    else if (result.errorStatus === 401) this.setAuthBlocked(true);
    if (result.ok) {
      track('source_uploaded', { telemetry_source_id: result.telemetrySourceId ?? '', source_kind: 'audio', upload_intent: 'create_session' });
    } else if (result.reason !== 'short_recording_needs_confirmation' && result.reason !== 'busy') {
      track('recording_upload_failed', {
        reason: result.reason,
        telemetry_source_id: result.telemetrySourceId ?? '',
        ...(result.errorStatus !== undefined ? { error_status: result.errorStatus } : {}),
        ...(result.errorCode !== undefined ? { error_code: result.errorCode } : {}),
      });
    }
    await this.reportUploadOutcome(req.path, result);
    return result;
  }

  async reportUploadOutcome(path: string, r: UploadResult): Promise<void> {
    const outcome = outcomeFor(r, this.deps.online());
    if (outcome) await reportUpload(path, outcome);
  }

  /** Marks a path as uploading in this window; false when it already is. */
  enter(path: string): boolean {
    if (this.inFlight.has(path)) return false;
    this.inFlight.add(path);
    void emit('vantor-recording-upload-busy', { busy: true, path });
    return true;
  }
  leave(path: string): void {
    this.inFlight.delete(path);
    void emit('vantor-recording-upload-busy', { busy: false, path });
  }

  private async createSession(
    c: SupabaseClient,
    body: Record<string, unknown>,
    token: string,
    allowRefresh: boolean,
  ): Promise<{ answer: FnAnswer<Record<string, unknown>>; token: string }> {
    let answer = await this.callFn<Record<string, unknown>>(c, 'create_session', body, token);
    if (allowRefresh && answer.error?.status === 401) {
      const r = await c.auth.refreshSession();
      const fresh = r.data.session?.access_token;
      if (fresh) {
        token = fresh;
        answer = await this.callFn<Record<string, unknown>>(c, 'create_session', body, token);
      }
    }
    return { answer, token };
  }

  private async core(req: UploadRequest): Promise<UploadResult> {
    const { path } = req;
    if (!this.enter(path)) return { ok: false, reason: 'busy' };
    try {
      const c = this.deps.client();
      if (!c) return { ok: false, reason: 'no_supabase' };
      const s = await this.session(c, true);
      let token = s?.access_token;
      const uid = s?.user?.id;
      if (!token || !uid) return { ok: false, reason: 'no_auth' };
      const family = familyOfPath(path);
      const draft = draftOfFamily(await listDraftViews(), family);
      const bound = !!draft?.session_id && draft.session_therapist_id === uid;
      const cacheKey = `${uid} ${path}`;
      let cached = this.targets.get(cacheKey);

      const duration = draft?.duration_s;
      const needsConfirm =
        typeof duration === 'number' && Number.isFinite(duration) && duration > 0
          ? duration < SHORT_RECORDING_S
          : req.confirmUnknownDuration !== false;
      if (needsConfirm && !req.shortRecordingConfirmed && !cached && !bound) {
        return { ok: false, reason: 'short_recording_needs_confirmation' };
      }

      const sessionDate = localDateKey(draft?.created_at_ms ?? this.deps.now());
      let size: number;
      try {
        size = Number(await invoke('recording_file_size', { path }));
      } catch {
        return { ok: false, reason: 'upload_failed' };
      }
      const contentType = contentTypeFor(path);

      if (!cached && bound && draft?.session_id) {
        const status = await this.sessionStatus(c, draft.session_id);
        if (status && PROCESSING.has(status)) {
          await this.transferDraftNotes(c, draft.session_id, draft).catch((e) => logNotesTransferFailed(path, e));
          await invoke('mark_draft_uploaded', { path }).catch(() => undefined);
          this.targets.delete(cacheKey);
          req.onSessionId?.(draft.session_id);
          return { ok: true, sessionId: draft.session_id };
        }
        const base = serviceBase(c);
        cached = {
          target: {
            session_id: draft.session_id,
            audio_bucket: 'audio',
            audio_path: `${uid}/${draft.session_id}/audio`,
            tus_upload_url: `${base}/storage/v1/upload/resumable`,
            contentType,
            replayed: false,
          },
          notesTransferred: false,
        };
      }
      if (!cached) {
        const body: Record<string, unknown> = {
          client_id: req.clientId,
          source_kind: 'upload_audio',
          capture_source: 'recording',
          session_date: sessionDate,
          audio_mime_type: contentType,
          audio_file_size: size,
          is_multichannel: true,
        };
        if (family) body.idempotency_key = family;
        const created = await this.createSession(c, body, token, true);
        token = created.token;
        const target = toTarget(created.answer.data, contentType);
        if (created.answer.error || !target) {
          const e = created.answer.error;
          return { ok: false, reason: 'create_failed', ...(e?.status !== undefined ? { errorStatus: e.status } : {}), ...(e ? { errorCode: e.name } : {}) };
        }
        const alreadyBound = target.replayed && draft?.session_id === target.session_id && draft?.session_therapist_id === uid;
        cached = { target, notesTransferred: alreadyBound };
        this.targets.set(cacheKey, cached);
      }
      const target = cached.target;
      const telemetrySourceId = target.telemetry_session_id;

      if (!(draft?.session_id === target.session_id && draft?.session_therapist_id === uid)) {
        try {
          await invoke('set_draft_session', { path, sessionId: target.session_id, therapistId: uid });
        } catch {
          this.targets.delete(cacheKey);
          return { ok: false, reason: 'draft_bind_failed', telemetrySourceId };
        }
      }
      if (!cached.notesTransferred && draft) {
        try {
          await this.transferDraftNotes(c, target.session_id, draft);
          cached.notesTransferred = true;
        } catch (e) {
          logNotesTransferFailed(path, e);
        }
      }
      void emit('vantor-session-created', { sessionId: target.session_id, clientId: req.clientId, path });
      req.onSessionId?.(target.session_id);
      if (req.stoppedAtMs !== undefined) {
        track('recording_finalized', {
          ...(req.stopClickedAtMs !== undefined ? { finalize_ms: Math.max(0, req.stoppedAtMs - req.stopClickedAtMs) } : {}),
          stop_to_upload_ms: Math.max(0, this.deps.now() - req.stoppedAtMs),
        });
      }

      const began = this.deps.now();
      let uploadFailed = false;
      try {
        const sent = Number(
          await invoke('upload_recording', {
            path,
            endpoint: target.tus_upload_url,
            token,
            bucket: target.audio_bucket,
            object: target.audio_path,
            contentType: target.contentType,
          }),
        );
        const ms = this.deps.now() - began;
        if (size > 0 && sent === size && ms > 0) {
          track('recording_upload_throughput', {
            bytes: sent,
            duration_ms: ms,
            mbytes_per_sec: Math.round((sent / 1_000_000 / (ms / 1000)) * 100) / 100,
          });
        }
      } catch (e) {
        if (errorText(e).includes('upload_in_flight')) return { ok: false, reason: 'busy', telemetrySourceId };
        uploadFailed = true;
      }
      // The service may already hold the whole file even when this run failed.
      if (!(await this.finalize(c, target.session_id))) {
        return { ok: false, reason: uploadFailed ? 'upload_failed' : 'finalize_failed', telemetrySourceId };
      }
      await invoke('mark_draft_uploaded', { path }).catch(() => undefined);
      void emit('vantor-sessions-changed', { clientId: req.clientId, sessionId: target.session_id });
      this.targets.delete(cacheKey);
      return { ok: true, sessionId: target.session_id, telemetrySourceId };
    } finally {
      this.leave(path);
    }
  }

  /** Finalizes an uploaded session and routes it to processing; true once the service took it. */
  async finalizeSession(sessionId: string): Promise<boolean> {
    const c = this.deps.client();
    return c ? this.finalize(c, sessionId) : false;
  }

  private async finalize(c: SupabaseClient, sessionId: string): Promise<boolean> {
    let done = false;
    for (let i = 0; i < FINALIZE_TRIES && !done; i++) {
      if (i > 0) await this.deps.sleep(FINALIZE_GAP_MS);
      done = !(await this.callFn(c, 'finalize_upload', { session_id: sessionId })).error;
    }
    const processing = async () => PROCESSING.has((await this.sessionStatus(c, sessionId)) ?? '');
    if (!done) return processing();
    const routed = await this.callFn(c, 'source_processing_router', { session_id: sessionId });
    return routed.error ? processing() : true;
  }

  async openRecordingSession(req: { clientId: string; path: string }): Promise<OpenSessionResult> {
    const { path } = req;
    if (!this.enter(path)) return { ok: false, reason: 'busy' };
    try {
      const c = this.deps.client();
      if (!c) return { ok: false, reason: 'no_supabase' };
      const s = await this.session(c, false);
      const token = s?.access_token;
      const uid = s?.user?.id;
      if (!token || !uid) return { ok: false, reason: 'no_auth' };
      const family = familyOfPath(path);
      const draft = draftOfFamily(await listDraftViews(), family);
      if (draft?.session_id && draft.session_therapist_id === uid) return { ok: true, sessionId: draft.session_id };
      const body: Record<string, unknown> = {
        client_id: req.clientId,
        source_kind: 'upload_audio',
        capture_source: 'recording',
        session_date: localDateKey(draft?.created_at_ms ?? this.deps.now()),
        audio_mime_type: 'audio/flac',
        is_multichannel: true,
      };
      if (family) body.idempotency_key = family;
      const { answer } = await this.createSession(c, body, token, false);
      const target = toTarget(answer.data, 'audio/flac');
      if (answer.error || !target) return { ok: false, reason: 'create_failed' };
      try {
        await invoke('set_draft_session', { path, sessionId: target.session_id, therapistId: uid });
      } catch {
        return { ok: false, reason: 'draft_bind_failed' };
      }
      if (draft) await this.transferDraftNotes(c, target.session_id, draft).catch((e) => logNotesTransferFailed(path, e));
      void emit('vantor-session-created', { sessionId: target.session_id, clientId: req.clientId, path });
      return { ok: true, sessionId: target.session_id };
    } catch {
      return { ok: false, reason: 'create_failed' };
    } finally {
      this.leave(path);
    }
  }

  async cancelUpload(path: string): Promise<boolean> {
    try {
      return (await invoke('cancel_recording_upload', { path })) === true;
    } catch {
      return false;
    }
  }

  async reportUploadCancelled(family: string): Promise<void> {
    await reportUpload(`${family}.flac`, 'cancelled');
  }

  // --- reconciliation ----------------------------------------------------------------------------
  private async uploadWithBackoff(req: UploadRequest): Promise<UploadResult | null> {
    const family = familyOfPath(req.path);
    if (!family || this.backoff.isBackedOff(family, this.deps.now())) return null;
    let r: UploadResult;
    try {
      r = await this.uploadRecording(req);
    } catch {
      r = { ok: false, reason: 'upload_failed' };
    }
    if (r.ok) {
      this.backoff.clear(family);
      void emit('vantor-sessions-changed', { clientId: req.clientId, sessionId: r.sessionId });
    } else if (isRealFailure(r)) this.backoff.noteFailure(family, this.deps.now());
    return r;
  }

  async reconcileRecordings(): Promise<void> {
    if (this.sweeping || this.authBlocked) return;
    this.sweeping = true;
    try {
      await this.sweep();
    } finally {
      this.sweeping = false;
    }
  }

  private async fileExists(path: string): Promise<'present' | 'missing' | 'unknown'> {
    try {
      await invoke('recording_file_size', { path });
      return 'present';
    } catch (e) {
      return errorText(e).includes('recording_not_found') ? 'missing' : 'unknown';
    }
  }

  private bump(map: Map<string, number>, path: string): number {
    const n = (map.get(path) ?? 0) + 1;
    map.set(path, n);
    return n;
  }

  private async sweep(): Promise<void> {
    const drafts = await listDraftViews();
    const candidates = drafts.filter(
      (d) =>
        !d.session_id &&
        d.client &&
        d.status === 'ready' &&
        d.uploaded_at_ms === null &&
        !(typeof d.duration_s === 'number' && d.duration_s > 0 && d.duration_s < SHORT_RECORDING_S),
    );
    const anyBound = drafts.some((d) => d.session_id);
    if (candidates.length === 0 && !anyBound) return;
    for (const d of candidates) {
      await this.uploadWithBackoff({ clientId: d.client!.id, path: d.path, confirmUnknownDuration: false });
    }
    if (!anyBound) return;
    const c = this.deps.client();
    if (!c) return;
    const uid = (await this.session(c, false))?.user?.id;
    if (!uid) return;
    const bound = drafts.filter((d) => d.session_id && d.session_therapist_id === uid && d.status === 'ready');
    if (bound.length === 0) return;
    const { data, error } = await c
      .from('sessions')
      .select('id,status,upload_finalized_at,failure_code,audio_deleted_at')
      .in('id', bound.map((d) => d.session_id!));
    if (error) return;
    const rows = new Map((data as SessionRow[]).map((r) => [r.id, r]));
    for (const d of bound) {
      try {
        await this.reconcileOne(c, d, rows.get(d.session_id!) ?? null);
      } catch {
        /* this draft waits for the next sweep */
      }
    }
  }

  private async reconcileOne(c: SupabaseClient, d: DraftView, row: SessionRow | null): Promise<void> {
    const now = this.deps.now();
    const family = d.family;
    if (!row) {
      if (this.bump(this.rowMissing, d.path) < 2) return;
      this.rowMissing.delete(d.path);
      if (d.uploaded_at_ms !== null) {
        await invoke('cleanup_recording', { path: d.path, reason: 'row_gone' }).catch(() => undefined);
      } else {
        logRecordingRecovery(`unbind family=${family} reason=row_gone_unuploaded`);
        await invoke('unbind_draft_session', { path: d.path }).catch(() => undefined);
      }
      return;
    }
    this.rowMissing.delete(d.path);
    const failedFinal = (row.status === 'failed' || row.status === 'failed_terminal') && !!row.upload_finalized_at;
    const mirror = failedFinal ? { status: row.status, failureCode: row.failure_code } : { status: null, failureCode: null };
    if (mirror.status !== d.server_status || mirror.failureCode !== d.server_failure_code) {
      await invoke('set_draft_server_status', { id: d.id, ...mirror }).catch(() => undefined);
    }
    const uploaded = d.uploaded_at_ms !== null;
    switch (row.status) {
      case 'ready':
        await this.transferDraftNotes(c, row.id, d);
        await invoke('cleanup_recording', { path: d.path, reason: 'ready' }).catch(() => undefined);
        return;
      case 'uploading': {
        if (!uploaded && d.session_bound_at_ms !== null && now - d.session_bound_at_ms < BOUND_GRACE_MS) return;
        const file = await this.fileExists(d.path);
        if (file === 'missing') {
          if (this.bump(this.fileMissing, d.path) < 2) return;
          this.fileMissing.delete(d.path);
          logRecordingRecovery(`cleanup family=${family} reason=file_missing server_status=uploading`);
          await invoke('cleanup_recording', { path: d.path, reason: 'file_missing' }).catch(() => undefined);
          return;
        }
        if (file === 'unknown') return;
        this.fileMissing.delete(d.path);
        if (d.client) await this.uploadWithBackoff({ clientId: d.client.id, path: d.path, confirmUnknownDuration: false });
        return;
      }
      case 'ready_for_transcription':
      case 'transcribing':
        if (!uploaded) {
          await this.transferDraftNotes(c, row.id, d);
          await invoke('mark_draft_uploaded', { path: d.path }).catch(() => undefined);
        }
        return;
      case 'failed':
      case 'failed_terminal':
        await this.reconcileFailed(c, d, row);
        return;
      default:
        return;
    }
  }

  private async reconcileFailed(c: SupabaseClient, d: DraftView, row: SessionRow): Promise<void> {
    const family = d.family;
    const uploaded = d.uploaded_at_ms !== null;
    const code = row.failure_code;
    if (!uploaded && !row.upload_finalized_at && (code === 'session_transition_timeout' || code === 'upload_never_arrived')) {
      if ((await this.fileExists(d.path)) !== 'present' || this.backoff.isBackedOff(family, this.deps.now())) return;
      const retry = await this.callFn(c, 'retry_session_processing', { session_id: row.id, allow_upload_reopen: true });
      if (retry.error) {
        this.backoff.noteFailure(family, this.deps.now());
        return;
      }
      logRecordingRecovery(`resume family=${family} reason=stale_upload_reopen`);
      if (d.client) await this.uploadWithBackoff({ clientId: d.client.id, path: d.path, confirmUnknownDuration: false });
      return;
    }
    if (row.status !== 'failed' || !row.upload_finalized_at || code !== 'stt_empty_transcript') return;
    if (isNoSpeech(d)) {
      const { count } = await c.from('session_notes').select('id', { count: 'exact', head: true }).eq('session_id', row.id);
      if ((count ?? 0) === 0 && !(await this.callFn(c, 'delete_session', { session_id: row.id })).error) {
        logRecordingRecovery(`cleanup family=${family} reason=failed_no_speech`);
        await invoke('cleanup_recording', { path: d.path, reason: 'failed_no_speech' }).catch(() => undefined);
        track('recording_silent_deleted', qualityBuckets(d));
        void emit('vantor-sessions-changed', { clientId: d.client?.id ?? null, sessionId: row.id });
        return;
      }
    }
    const longest = Math.max(d.duration_s ?? 0, d.recorded_duration_s ?? 0);
    const short = (longest > 0 && longest < 60) || (longest === 0 && (d.size_bytes ?? Infinity) < 1_048_576);
    if (!row.audio_deleted_at && short) {
      await this.transferDraftNotes(c, row.id, d);
      logRecordingRecovery(`cleanup family=${family} reason=failed_empty_transcript`);
      await invoke('cleanup_recording', { path: d.path, reason: 'failed_empty_transcript' }).catch(() => undefined);
    }
  }

  async hasResumableLocalRecording(sessionId: string): Promise<boolean> {
    const c = this.deps.client();
    const uid = c ? (await this.session(c, false))?.user?.id : null;
    if (!uid) return false;
    const d = (await listDraftViews()).find((x) => x.session_id === sessionId && x.session_therapist_id === uid && x.uploaded_at_ms === null);
    return !!d && (await this.fileExists(d.path)) === 'present';
  }
}

function serviceBase(c: SupabaseClient): string {
  const url = (c as unknown as { supabaseUrl?: string }).supabaseUrl ?? '';
  try {
    return new URL(url).origin;
  } catch {
    return '';
  }
}

/** The upload target in a "create_session" answer, or null when it names no session. */
export function toTarget(data: unknown, fallbackType: string): SessionTarget | null {
  if (!data || typeof data !== 'object') return null;
  const d = data as Record<string, unknown>;
  if (typeof d.session_id !== 'string' || !d.session_id) return null;
  const meta = (d.tus_metadata ?? {}) as Record<string, unknown>;
  return {
    session_id: d.session_id,
    telemetry_session_id: typeof d.telemetry_session_id === 'string' ? d.telemetry_session_id : undefined,
    audio_bucket: typeof d.audio_bucket === 'string' ? d.audio_bucket : 'audio',
    audio_path: typeof d.audio_path === 'string' ? d.audio_path : '',
    tus_upload_url: typeof d.tus_upload_url === 'string' ? d.tus_upload_url : '',
    contentType: typeof meta.contentType === 'string' ? meta.contentType : fallbackType,
    replayed: d.replayed === true,
  };
}


/** The page's one pipeline. */
export const uploadPipeline = new UploadPipeline();
