// The main window's recording background: early session creation while the post-pass runs, the
// upload when the final file is ready, cancel and delete with undo, the too-short question, the
// sign-in toasts, retries of what is left, and the flow's connectivity reports.
import { emit, errorText, invoke, listen } from '@/desktop';
import { setWaitAnchor } from '@/features/noteReady';
import { formatPlural, type Strings } from '@/i18n';
import { track } from '@/analytics';
import { perfFlags, perfShortList } from '@/desktop/perfFlags';
import { readJson, writeLocal } from '@/lib/storage';
import { assistantHostsToasts, hideToast, showToast, type Toast, type ToastAction } from '@/lib/toast';
import { etaText, uploadEta, type ProgressSample } from './eta';
import {
  captureLineText,
  parseCaptureLine,
  draftOfFamily,
  isNoSpeech,
  listDraftViews,
  qualityBuckets,
  type DraftView,
  familyOfPath,
  isFamily,
  stopClicks as pageStopClicks,
  STOP_CLICKED_EVENT,
  type StopClicks,
} from '@/features/recording';
import { reportConnectivity, sendAfterStopReport } from '@/features/afterStop';
import {
  failureKind,
  SHORT_RECORDING_S,
  uploadPipeline,
  type UploadPipeline,
  type UploadResult,
} from '@/features/upload';

export const FIRST_SWEEP_MS = 10_000;
export const SWEEP_EVERY_MS = 30_000;
export const SAVED_TOAST_MS = 12_000;
export const UNDO_MS = 6_000;
export const QUESTION_QUIET_MS = 300_000;
export const CANCELLED_KEY = 'vantor:cancelled-recording-families';
export const AUTH_BLOCKED_TOAST = 'vantor:upload-auth-blocked';
export const WAITING_SIGNIN_TOAST = 'vantor:upload-waiting-signin';
const PROGRESS_STEP = 5;

export interface HubDeps {
  pipeline: UploadPipeline;
  stopClicks: StopClicks;
  now: () => number;
  strings: () => Strings;
  locale?: () => string;
  signedIn: () => Promise<boolean>;
  openSession?: (sessionId: string, clientId: string) => void;
  navigate?: (path: string) => void;
  deleteSession?: (sessionId: string) => Promise<boolean>;
  setTimer?: (fn: () => void, ms: number) => unknown;
  clearTimer?: (t: unknown) => void;
}

export interface UploadEntry {
  label: string;
  subject: string;
  /** -1 while unknown. */
  pct: number;
  actions: ToastAction[];
  hidden: boolean;
}

export interface ShortQuestion {
  family: string;
  durationS: number;
}

const durationOf = (d: DraftView): number | null => {
  const v = d.recorded_duration_s ?? d.duration_s;
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
};

const QUALITY_FLAGS = ['low_mic_level', 'system_audio_missing', 'mic_clipping', 'high_echo_leakage', 'aec_failed'] as const;

export class RecordingHub {
  private inFlight = new Set<string>();
  private confirmed = new Set<string>();
  private askedAt = new Map<string, number>();
  private sessions = new Map<string, string>();
  private pendingDelete = new Map<string, unknown>();
  private cancelFailures = new Map<string, number>();
  private cancelled: Set<string>;
  private question: ShortQuestion | null = null;
  private entries = new Map<string, UploadEntry>();
  private firstSample = new Map<string, ProgressSample>();
  private shownSession: string | null = null;
  private questionListeners = new Set<(q: ShortQuestion | null) => void>();

  constructor(private deps: HubDeps) {
    const raw = readJson<unknown>(CANCELLED_KEY);
    this.cancelled = new Set(Array.isArray(raw) ? raw.filter(isFamily) : []);
  }

  private get s() {
    return this.deps.strings().recordingBackground;
  }
  private setTimer(fn: () => void, ms: number): unknown {
    return (this.deps.setTimer ?? ((f, m) => setTimeout(f, m)))(fn, ms);
  }
  private clearTimer(t: unknown): void {
    (this.deps.clearTimer ?? ((x) => clearTimeout(x as ReturnType<typeof setTimeout>)))(t);
  }

  isCancelled(family: string): boolean {
    return this.cancelled.has(family);
  }
  private markCancelled(family: string, on: boolean): void {
    if (on) this.cancelled.add(family);
    else this.cancelled.delete(family);
    writeLocal(CANCELLED_KEY, JSON.stringify([...this.cancelled]));
  }

  /** The open too-short question, for the dialog. */
  onQuestion(cb: (q: ShortQuestion | null) => void): () => void {
    this.questionListeners.add(cb);
    cb(this.question);
    return () => this.questionListeners.delete(cb);
  }
  private setQuestion(q: ShortQuestion | null): void {
    this.question = q;
    this.questionListeners.forEach((l) => l(q));
  }

  /** Wires the hub to the program's events; returns the stop function. */
  start(): () => void {
    const offs = [
      listen<unknown>('vantor-capture-event', (p) => {
        const line = captureLineText(p);
        if (line !== null) void this.onCaptureLine(line);
      }),
      listen<unknown>(STOP_CLICKED_EVENT, (p) => this.deps.stopClicks.note(p)),
      listen<unknown>('vantor-quick-start-widget-short', (p) => void this.onShortAnswer(p)),
      this.deps.pipeline.onAuthBlockedChange((blocked) => void this.showAuthBlocked(blocked)),
    ];
    const first = setTimeout(() => void this.sweep(), FIRST_SWEEP_MS);
    const every = setInterval(() => void this.sweep(), SWEEP_EVERY_MS);
    const online = () => {
      void reportConnectivity('online');
      this.deps.pipeline.backoff.clearAll();
      void this.sweep();
    };
    const offline = () => void reportConnectivity('offline');
    window.addEventListener('online', online);
    window.addEventListener('offline', offline);
    return () => {
      offs.forEach((o) => o());
      clearTimeout(first);
      clearInterval(every);
      window.removeEventListener('online', online);
      window.removeEventListener('offline', offline);
    };
  }

  /** A sign-in with a token, or a refresh while uploads were blocked. */
  onSignedIn(): void {
    this.deps.pipeline.setAuthBlocked(false);
    this.deps.pipeline.backoff.clearAll();
    hideToast(WAITING_SIGNIN_TOAST);
    void this.sweep();
    void this.deps.pipeline.reconcileRecordings();
  }

  private subject(d: DraftView): string {
    const label = d.client?.label || this.s.noClient;
    const locale = this.deps.locale?.() ?? 'en';
    const at = new Date(d.created_at_ms);
    const date = new Intl.DateTimeFormat(locale, { dateStyle: 'short' }).format(at);
    const time = new Intl.DateTimeFormat(locale, { timeStyle: 'short' }).format(at);
    return `${label} · ${date} ${time}`;
  }

  private openAction(family: string): ToastAction[] {
    const id = this.sessions.get(family);
    return id ? [{ label: this.s.open, onClick: () => this.deps.navigate?.(`/sessions/${encodeURIComponent(id)}`) }] : [];
  }

  private onItsPage(family: string): boolean {
    return this.shownSession !== null && this.sessions.get(family) === this.shownSession;
  }

  /** The upload toast of a family; kept out of sight while the main window shows that family's session. */
  private progressToast(family: string, e: Omit<UploadEntry, 'hidden'>, durationMs = 0): void {
    const entry: UploadEntry = { ...e, hidden: this.onItsPage(family) };
    this.entries.set(family, entry);
    if (e.pct >= 0 && !this.firstSample.has(family)) this.firstSample.set(family, { at: this.deps.now(), pct: e.pct });
    if (entry.hidden) {
      hideToast(family);
      return;
    }
    this.showEntry(family, entry, durationMs);
  }

  private showEntry(family: string, e: UploadEntry, durationMs = 0): void {
    if (assistantHostsToasts()) {
      const eta = e.label === this.s.savedPreparing ? this.deps.strings().vaxo.toasts.etaUsualMinutes(2) : etaText(uploadEta(this.firstSample.get(family), this.deps.now(), e.pct), this.deps.strings());
      showToast({
        key: family,
        title: e.label,
        message: e.subject || undefined,
        loader: true,
        progress: e.pct,
        eta,
        durationMs,
        actions: e.actions,
        // The stack's copy is the only one in this mode: once it leaves, so does the entry.
        onDismiss: () => {
          if (this.entries.get(family) === e) this.entries.delete(family);
        },
      });
      return;
    }
    if (durationMs > 0) {
      showToast({ key: family, title: e.label, durationMs, color: 'positive', actions: e.actions });
      return;
    }
    showToast({ key: family, title: e.label, message: e.subject ? (e.pct >= 0 ? `${e.subject} · ${e.pct}%` : e.subject) : undefined, loader: true, durationMs: 0, actions: e.actions });
  }

  /** Any other toast of a family replaces its upload entry. */
  private familyToast(t: Toast & { key: string }): void {
    this.entries.delete(t.key);
    showToast(t);
  }

  private dropToast(family: string): void {
    this.entries.delete(family);
    this.firstSample.delete(family);
    hideToast(family);
  }

  /** The session page the main window shows now (null elsewhere). */
  setShownSession(sessionId: string | null): void {
    this.shownSession = sessionId;
    for (const [family, e] of this.entries) {
      if (this.onItsPage(family)) {
        if (!e.hidden) {
          e.hidden = true;
          hideToast(family);
        }
      } else if (e.hidden) {
        e.hidden = false;
        if (assistantHostsToasts()) this.showEntry(family, e);
        else {
          const title = e.pct > 0 && e.pct < 100 ? `${e.label} · ${e.pct}%` : e.label;
          showToast({ key: family, title, loader: true, durationMs: 0, actions: e.actions });
        }
      }
    }
  }

  async onCaptureLine(line: string): Promise<void> {
    const p = parseCaptureLine(line);
    if (p.kind === 'processing' && p.family) {
      const family = p.family;
      if (this.cancelled.has(family)) return;
      this.progressToast(family, { label: this.s.uploadingToCloud, subject: '', pct: -1, actions: [{ label: this.s.cancel, onClick: () => void this.cancel(family) }] });
      const d = draftOfFamily(await listDraftViews(), family);
      const secs = d ? durationOf(d) : null;
      if (!d?.client || d.session_id || secs === null || secs < SHORT_RECORDING_S) return;
      const r = await this.deps.pipeline.openRecordingSession({ clientId: d.client.id, path: p.path });
      if (r.ok && !this.cancelled.has(family)) {
        this.bindSession(family, r.sessionId, d.client.id);
        this.progressToast(family, { label: this.s.uploadingToCloud, subject: '', pct: -1, actions: this.openAction(family) });
      }
      return;
    }
    if (p.kind === 'other') {
      const m = /^STATUS post_pass_timing((?:\s+\S+){5})$/.exec(p.line);
      const nums = m ? m[1].trim().split(/\s+/).map(Number) : [];
      if (nums.length === 5 && nums.every(Number.isFinite)) {
        const [aec_ms, vad_ms, resample_ms, flac_ms, total_ms] = nums;
        track('recording_post_pass_timing', { aec_ms, vad_ms, resample_ms, flac_ms, total_ms, perf_flags: perfShortList(perfFlags()) });
      }
      return;
    }
    if (p.kind === 'stopped' && p.family) {
      const d = draftOfFamily(await listDraftViews(), p.family);
      if (this.cancelled.has(p.family)) {
        if (d) await this.deleteCancelled(d);
        return;
      }
      if (!d?.client) {
        // Nothing goes up until a client is chosen; the sweep uploads it then.
        this.dropToast(p.family);
        return;
      }
      await this.uploadDraft(d, { path: p.path, stoppedAtMs: this.deps.now(), stopClickedAtMs: this.deps.stopClicks.take(p.family) ?? undefined });
    }
  }

  private bindSession(family: string, sessionId: string, clientId: string): void {
    this.sessions.set(family, sessionId);
    this.deps.openSession?.(sessionId, clientId);
  }

  async uploadDraft(d: DraftView, extra: { path?: string; stoppedAtMs?: number; stopClickedAtMs?: number } = {}): Promise<UploadResult | null> {
    const family = d.family;
    if (!d.client || this.inFlight.has(family) || this.pendingDelete.has(family)) return null;
    if (this.cancelled.has(family)) {
      await this.deleteCancelled(d);
      return null;
    }
    if (!(await this.deps.signedIn())) {
      await this.showWaitingForSignIn();
      return null;
    }
    hideToast(WAITING_SIGNIN_TOAST);
    this.inFlight.add(family);
    const client = d.client;
    const path = extra.path ?? d.path;
    if (d.session_id) this.sessions.set(family, d.session_id);
    // A retry measures its own speed, not the one of an attempt that failed long ago.
    this.firstSample.delete(family);
    const toast = (pct?: number) =>
      this.progressToast(family, { label: this.s.uploadingToCloud, subject: this.subject(d), pct: pct ?? -1, actions: this.openAction(family) });
    toast();
    let shown = -PROGRESS_STEP;
    const offProgress = listen<unknown>('vantor-upload-progress', (p) => {
      const o = p && typeof p === 'object' ? (p as { path?: unknown; percent?: unknown }) : null;
      if (!o || o.path !== path || typeof o.percent !== 'number') return;
      const pct = Math.round(o.percent);
      if (pct >= 100 || pct - shown >= PROGRESS_STEP) {
        shown = pct;
        toast(pct);
      }
    });
    let r: UploadResult;
    try {
      r = await this.deps.pipeline.uploadRecording({
        clientId: client.id,
        path,
        shortRecordingConfirmed: this.confirmed.has(family),
        stopClickedAtMs: extra.stopClickedAtMs,
        stoppedAtMs: extra.stoppedAtMs,
        onSessionId: (id) => {
          // The note's wait is counted from the stop; an upload without a known stop time notes nothing.
          if (extra.stoppedAtMs !== undefined) setWaitAnchor(id, extra.stoppedAtMs, this.deps.now());
          this.bindSession(family, id, client.id);
          toast();
        },
      });
    } catch (e) {
      void invoke('log_recording_recovery', { message: `upload threw for ${family}: ${errorText(e)}` }).catch(() => undefined);
      r = { ok: false, reason: 'upload_failed' };
    } finally {
      offProgress();
      this.inFlight.delete(family);
    }
    if (r.ok) {
      // A question about a recording that went up after all has nothing left to ask.
      if (this.question?.family === family) this.setQuestion(null);
      this.sessions.set(family, r.sessionId);
      this.deps.pipeline.backoff.clear(family);
      this.firstSample.delete(family);
      this.entries.delete(family);
      if (!this.onItsPage(family)) {
        this.progressToast(family, { label: this.s.savedPreparing, subject: this.subject(d), pct: -1, actions: this.openAction(family) }, SAVED_TOAST_MS);
        const saved = this.entries.get(family);
        this.setTimer(() => {
          if (this.entries.get(family) !== saved) return;
          this.entries.delete(family);
          hideToast(family);
        }, SAVED_TOAST_MS);
      }
    } else if (r.reason === 'busy' || r.errorStatus === 401) {
      this.dropToast(family);
    } else if (r.reason === 'short_recording_needs_confirmation') {
      this.dropToast(family);
      await this.tooShort(d);
    } else {
      this.deps.pipeline.backoff.noteFailure(family, this.deps.now());
      this.showFailure(d, r);
    }
    return r;
  }

  private async tooShort(d: DraftView): Promise<void> {
    const family = d.family;
    if (!this.confirmed.has(family) && isNoSpeech(d)) {
      try {
        await invoke('delete_draft', { id: d.id });
      } catch (e) {
        if (!errorText(e).includes('draft_not_found')) return;
      }
      const q = qualityBuckets(d);
      track('recording_silent_deleted', { duration_bucket: q.duration_bucket, mic_floor: q.mic_floor });
      this.familyToast({ key: family, title: this.s.cancelled, icon: 'trash', durationMs: 5_000 });
      return;
    }
    if (this.confirmed.has(family) || this.question) return;
    const last = this.askedAt.get(family);
    if (last !== undefined && this.deps.now() - last < QUESTION_QUIET_MS) return;
    this.askedAt.set(family, this.deps.now());
    this.setQuestion({ family, durationS: Math.max(1, Math.round(durationOf(d) ?? SHORT_RECORDING_S)) });
  }

  private showFailure(d: DraftView, r: UploadResult): void {
    const family = d.family;
    const kind = failureKind(r);
    if (kind === 'server') {
      const message = assistantHostsToasts() ? this.deps.strings().vaxo.toasts.recordingSafe : this.s.serverIssueBody;
      this.familyToast({ key: family, title: this.s.serverIssueTitle, message, color: 'warning', icon: 'archive', durationMs: 0 });
      return;
    }
    showToast({
      key: family,
      title: kind === 'offline' ? this.s.offlineTitle : this.s.failedTitle,
      message: this.subject(d),
      color: 'critical',
      durationMs: 0,
      actions: [
        {
          label: this.s.retry,
          onClick: () => {
            this.confirmed.add(family);
            void this.uploadDraft(d);
          },
        },
        { label: this.s.delete, onClick: () => this.deleteWithUndo(d, r) },
      ],
    });
  }

  /** Delete from the failure toast: six seconds to undo, then the session and the draft go. */
  deleteWithUndo(d: DraftView, r: UploadResult): void {
    const family = d.family;
    void this.deps.pipeline.reportUploadCancelled(family);
    const timer = this.setTimer(() => void this.finishDelete(d), UNDO_MS);
    this.pendingDelete.set(family, timer);
    showToast({
      key: family,
      title: this.s.cancelled,
      icon: 'trash',
      durationMs: UNDO_MS,
      actions: [
        {
          label: this.s.undo,
          onClick: () => {
            const t = this.pendingDelete.get(family);
            if (t === undefined) return;
            this.clearTimer(t);
            this.pendingDelete.delete(family);
            this.showFailure(d, r);
          },
        },
      ],
    });
  }

  async finishDelete(d: DraftView): Promise<void> {
    const family = d.family;
    this.pendingDelete.delete(family);
    const sessionId = this.sessions.get(family) ?? d.session_id;
    if (sessionId) {
      const ok = this.deps.deleteSession ? await this.deps.deleteSession(sessionId).catch(() => false) : false;
      if (!ok) {
        const retry = assistantHostsToasts() ? [{ label: this.deps.strings().vaxo.toasts.retry, onClick: () => void this.finishDelete(d) }] : undefined;
        this.familyToast({ key: family, title: this.s.deleteFailed, color: 'critical', durationMs: 7_000, actions: retry });
        return;
      }
    }
    this.markCancelled(family, true);
    void this.deps.pipeline.reportUploadCancelled(family);
    try {
      await invoke('delete_draft', { id: d.id, force: true });
      this.markCancelled(family, false);
      this.cancelFailures.delete(family);
    } catch {
      this.cancelFailures.set(family, (this.cancelFailures.get(family) ?? 0) + 1);
    }
  }

  /** Cancel from the toast or the question: the recording is dropped unless a session already holds it. */
  async cancel(family: string): Promise<void> {
    this.markCancelled(family, true);
    const d = draftOfFamily(await listDraftViews(), family);
    if (d) {
      if (d.session_id) {
        this.unavailable(family);
        return;
      }
      if (d.status === 'ready' && !(await this.deleteCancelled(d))) return;
    }
    await this.deps.pipeline.reportUploadCancelled(family);
    this.familyToast({ key: family, title: this.s.cancelled, icon: 'trash', durationMs: 5_000 });
  }

  private unavailable(family: string): void {
    this.markCancelled(family, false);
    this.familyToast({ key: family, title: this.s.cancelUnavailable, durationMs: 7_000 });
  }

  /** Deletes a cancelled family's ready, unbound draft; false when it stays (bound, or the delete failed). */
  private async deleteCancelled(d: DraftView): Promise<boolean> {
    if (d.session_id) {
      this.unavailable(d.family);
      return false;
    }
    if (d.status !== 'ready') return true;
    try {
      await invoke('delete_draft', { id: d.id });
      this.markCancelled(d.family, false);
      this.cancelFailures.delete(d.family);
      return true;
    } catch (e) {
      const text = errorText(e);
      if (text.includes('draft_session_bound')) {
        this.unavailable(d.family);
        return false;
      }
      if (text.includes('draft_not_found')) {
        this.markCancelled(d.family, false);
        return true;
      }
      const n = (this.cancelFailures.get(d.family) ?? 0) + 1;
      this.cancelFailures.set(d.family, n);
      if (n === 1 || n % 3 === 0) this.familyToast({ key: d.family, title: this.s.cancelDeleteFailed, color: 'critical', durationMs: 7_000 });
      return false;
    }
  }

  /** The answer to the too-short question, from the dialog or the widget. */
  async answerShort(family: string, save: boolean): Promise<void> {
    if (this.question?.family === family) this.setQuestion(null);
    if (!save) {
      await this.cancel(family);
      return;
    }
    this.confirmed.add(family);
    const d = draftOfFamily(await listDraftViews(), family);
    if (d) await this.uploadDraft(d);
  }

  async onShortAnswer(payload: unknown): Promise<void> {
    if (!payload || typeof payload !== 'object') return;
    const { family, save } = payload as { family?: unknown; save?: unknown };
    if (!isFamily(family) || typeof save !== 'boolean') return;
    if (save) void sendAfterStopReport({ type: 'shortAnswer', save: true });
    await this.answerShort(family, save);
  }

  private waitingCount(drafts: DraftView[]): number {
    return drafts.filter((d) => d.status === 'ready' && d.client && d.uploaded_at_ms === null).length;
  }

  private async showAuthBlocked(blocked: boolean): Promise<void> {
    if (!blocked) {
      hideToast(AUTH_BLOCKED_TOAST);
      return;
    }
    const n = Math.max(1, this.waitingCount(await listDraftViews()));
    showToast({
      key: AUTH_BLOCKED_TOAST,
      title: this.s.signInAgainTitle,
      message: formatPlural(this.deps.locale?.() ?? 'en', n, this.s.signInAgain),
      color: 'warning',
      durationMs: 0,
    });
  }

  private async showWaitingForSignIn(): Promise<void> {
    const n = this.waitingCount(await listDraftViews());
    if (n === 0) {
      hideToast(WAITING_SIGNIN_TOAST);
      return;
    }
    showToast({
      key: WAITING_SIGNIN_TOAST,
      title: this.s.waitingForSignInTitle,
      message: formatPlural(this.deps.locale?.() ?? 'en', n, this.s.waitingForSignInCount),
      color: 'neutral',
      icon: 'archive',
      durationMs: 0,
    });
  }

  private async reportQuality(d: DraftView): Promise<void> {
    const flags = d.quality_flags ?? [];
    if (d.status !== 'ready' || flags.length === 0 || d.quality_reported) return;
    const props: Record<string, unknown> = { flags, flag_count: flags.length };
    for (const f of QUALITY_FLAGS) props[f] = flags.includes(f);
    track('recording_quality', props as never);
    await invoke('mark_draft_quality_reported', { id: d.id }).catch(() => undefined);
  }

  /** Reports quality, deletes what was cancelled and uploads what is left; the reconciliation of
   * drafts with the service runs on its own, slower schedule (startReconciliation). */
  async sweep(): Promise<void> {
    const now = this.deps.now();
    for (const d of await listDraftViews()) {
      await this.reportQuality(d);
      if (this.cancelled.has(d.family)) {
        if (d.status === 'ready' && !d.session_id) await this.deleteCancelled(d);
        continue;
      }
      if (d.status !== 'ready' || !d.client || d.session_id || d.uploaded_at_ms !== null) continue;
      if (this.deps.pipeline.isAuthBlocked() || this.deps.pipeline.backoff.isBackedOff(d.family, now)) continue;
      const secs = durationOf(d);
      const asked = this.askedAt.get(d.family);
      const recentlyAsked = asked !== undefined && now - asked < QUESTION_QUIET_MS;
      if ((secs === null || secs <= 0 || secs < SHORT_RECORDING_S) && !this.confirmed.has(d.family) && recentlyAsked) continue;
      const r = await this.uploadDraft(d);
      if (r && r.ok) void emit('vantor-sessions-changed', { clientId: d.client.id, sessionId: r.sessionId });
    }
  }
}

export function defaultHub(
  strings: () => Strings,
  signedIn: () => Promise<boolean>,
  openSession?: HubDeps['openSession'],
  extra: Partial<HubDeps> = {},
): RecordingHub {
  return new RecordingHub({ pipeline: uploadPipeline, stopClicks: pageStopClicks, now: () => Date.now(), strings, signedIn, openSession, ...extra });
}

export { familyOfPath };
