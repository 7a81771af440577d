// The main window's recording background: early session creation while the post-pass runs, the
// upload when the final file is ready, retries of what is left, and the flow's connectivity reports.
import { emit, errorText, invoke, listen } from '../../../desktop';
import type { Strings } from '../../../i18n';
import { hideToast, showToast } from '../../../lib/toast';
import { captureLineText, parseCaptureLine } from '../../recording/lib/captureLine';
import { draftOfFamily, isNoSpeech, listDraftViews, qualityBuckets, type DraftView } from '../../recording/lib/drafts';
import { track } from '../../../analytics';
import { familyOfPath, isFamily } from '../../recording/lib/family';
import { stopClicks as pageStopClicks, STOP_CLICKED_EVENT, type StopClicks } from '../../recording/lib/stopClicks';
import { reportConnectivity, sendAfterStopReport } from '../../afterStop/lib/state';
import { failureKind, isRealFailure, SHORT_RECORDING_S, uploadPipeline, type UploadPipeline } from '../../upload/lib/pipeline';
import type { UploadResult } from '../../upload/lib/types';

export const FIRST_SWEEP_MS = 10_000;
export const SWEEP_EVERY_MS = 30_000;
const SAVED_TOAST_MS = 12_000;
const SILENT_DELETED_TOAST_MS = 5_000;
/** A family is asked about its length at most once in this time. */
export const SHORT_ASK_EVERY_MS = 300_000;

/** The open "too short" question of the main window. */
export interface ShortQuestion {
  family: string;
  seconds: number;
}

export interface HubDeps {
  pipeline: UploadPipeline;
  stopClicks: StopClicks;
  now: () => number;
  strings: () => Strings;
  signedIn: () => Promise<boolean>;
  openSession?: (sessionId: string, clientId: string) => void;
}

const durationOf = (d: DraftView): number | null => {
  const v = d.recorded_duration_s ?? d.duration_s;
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
};

export class RecordingHub {
  private inFlight = new Set<string>();
  private confirmed = new Set<string>();
  private sessions = new Map<string, string>();
  private askedAt = new Map<string, number>();
  private question: ShortQuestion | null = null;
  private questionListeners = new Set<(q: ShortQuestion | null) => void>();

  constructor(private deps: HubDeps) {}

  /** Follows the "too short" question; the listener gets the current one at once. */
  onQuestion(listener: (q: ShortQuestion | null) => void): () => void {
    this.questionListeners.add(listener);
    listener(this.question);
    return () => this.questionListeners.delete(listener);
  }

  private setQuestion(q: ShortQuestion | null): void {
    this.question = q;
    this.questionListeners.forEach((l) => l(q));
  }

  /** The answer to the open question: save uploads the family confirmed, delete cancels it. */
  async answerQuestion(save: boolean): Promise<void> {
    const q = this.question;
    if (!q) return;
    this.setQuestion(null);
    if (save) await this.saveShort(q.family);
    else await this.deleteShort(q.family);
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

  async onCaptureLine(line: string): Promise<void> {
    const p = parseCaptureLine(line);
    if (p.kind === 'processing' && p.family) {
      const s = this.deps.strings().recordingBackground;
      showToast({ key: p.family, title: s.uploadingToCloud, loader: true, durationMs: 0, actions: [] });
      const d = draftOfFamily(await listDraftViews(), p.family);
      const secs = d ? durationOf(d) : null;
      if (!d?.client || d.session_id || secs === null || secs < SHORT_RECORDING_S) return;
      const r = await this.deps.pipeline.openRecordingSession({ clientId: d.client.id, path: p.path });
      if (r.ok) this.bindSession(p.family, r.sessionId, d.client.id);
      return;
    }
    if (p.kind === 'stopped' && p.family) {
      const d = draftOfFamily(await listDraftViews(), p.family);
      if (!d?.client) return;
      await this.uploadDraft(d, { path: p.path, stoppedAtMs: this.deps.now(), stopClickedAtMs: this.deps.stopClicks.take(p.family) ?? undefined });
    }
  }

  private bindSession(family: string, sessionId: string, clientId: string): void {
    this.sessions.set(family, sessionId);
    this.deps.openSession?.(sessionId, clientId);
  }

  async uploadDraft(d: DraftView, extra: { path?: string; stoppedAtMs?: number; stopClickedAtMs?: number } = {}): Promise<UploadResult | null> {
    const family = d.family;
    if (!d.client || this.inFlight.has(family)) return null;
    if (!(await this.deps.signedIn())) return null;
    this.inFlight.add(family);
    const s = this.deps.strings().recordingBackground;
    showToast({ key: family, title: s.uploadingToCloud, message: d.client.label || s.noClient, loader: true, durationMs: 0 });
    let r: UploadResult;
    try {
      r = await this.deps.pipeline.uploadRecording({
        clientId: d.client.id,
        path: extra.path ?? d.path,
        shortRecordingConfirmed: this.confirmed.has(family),
        stopClickedAtMs: extra.stopClickedAtMs,
        stoppedAtMs: extra.stoppedAtMs,
        onSessionId: (id) => this.bindSession(family, id, d.client!.id),
      });
    } catch {
      r = { ok: false, reason: 'upload_failed' };
    } finally {
      this.inFlight.delete(family);
    }
    if (r.ok) {
      this.deps.pipeline.backoff.clear(family);
      if (this.question?.family === family) this.setQuestion(null);
      showToast({ key: family, title: s.savedPreparing, durationMs: SAVED_TOAST_MS, color: 'positive' });
    } else if (r.reason === 'short_recording_needs_confirmation') {
      hideToast(family);
      await this.onShortRecording(d);
    } else if (r.reason === 'busy' || r.errorStatus === 401) {
      hideToast(family);
    } else {
      this.deps.pipeline.backoff.noteFailure(family, this.deps.now());
      const kind = failureKind(r);
      if (kind === 'server') {
        showToast({ key: family, title: s.serverIssueTitle, message: s.serverIssueBody, color: 'warning', durationMs: 0 });
      } else {
        showToast({
          key: family,
          title: kind === 'offline' ? s.offlineTitle : s.failedTitle,
          message: d.client.label || s.noClient,
          color: 'critical',
          durationMs: 0,
          actions: [
            {
              label: s.retry,
              onClick: () => {
                this.confirmed.add(family);
                void this.uploadDraft(d);
              },
            },
          ],
        });
      }
    }
    return r;
  }

  /** A short recording: one without speech or notes goes silently, any other is asked about. */
  private async onShortRecording(d: DraftView): Promise<void> {
    const family = d.family;
    if (this.confirmed.has(family)) return;
    if (isNoSpeech(d)) {
      const gone = await invoke('delete_draft', { id: d.id }).then(
        () => true,
        (e: unknown) => errorText(e).includes('draft_not_found'),
      );
      if (!gone) return;
      track('recording_silent_deleted', qualityBuckets(d));
      const s = this.deps.strings().recordingBackground;
      showToast({ key: family, title: s.cancelled, icon: 'trash', durationMs: SILENT_DELETED_TOAST_MS });
      return;
    }
    const now = this.deps.now();
    const asked = this.askedAt.get(family);
    if (this.question || (asked !== undefined && now - asked < SHORT_ASK_EVERY_MS)) return;
    this.askedAt.set(family, now);
    const secs = d.recorded_duration_s ?? d.duration_s;
    this.setQuestion({ family, seconds: typeof secs === 'number' && Number.isFinite(secs) ? Math.max(1, secs) : SHORT_RECORDING_S });
  }

  private async saveShort(family: string): Promise<void> {
    this.confirmed.add(family);
    const d = draftOfFamily(await listDraftViews(), family);
    if (d) await this.uploadDraft(d);
  }

  private async deleteShort(family: string): Promise<void> {
    await this.deps.pipeline.reportUploadCancelled(family);
    const d = draftOfFamily(await listDraftViews(), family);
    if (d && !d.session_id) await invoke('delete_draft', { id: d.id }).catch(() => undefined);
  }

  async onShortAnswer(payload: unknown): Promise<void> {
    if (!payload || typeof payload !== 'object') return;
    const { family, save } = payload as { family?: unknown; save?: unknown };
    if (!isFamily(family) || typeof save !== 'boolean') return;
    if (save) void sendAfterStopReport({ type: 'shortAnswer', save: true });
    if (this.question?.family === family) {
      await this.answerQuestion(save);
      return;
    }
    if (save) await this.saveShort(family);
    else await this.deleteShort(family);
  }

  /** Uploads what is left and repairs what went wrong. */
  async sweep(): Promise<void> {
    if (this.deps.pipeline.isAuthBlocked()) return;
    const now = this.deps.now();
    for (const d of await listDraftViews()) {
      if (d.status !== 'ready' || !d.client || d.session_id || d.uploaded_at_ms !== null) continue;
      if (this.deps.pipeline.backoff.isBackedOff(d.family, now)) continue;
      const secs = durationOf(d);
      if ((secs === null || secs < SHORT_RECORDING_S) && !this.confirmed.has(d.family)) continue;
      const r = await this.uploadDraft(d);
      if (r && r.ok) void emit('vantor-sessions-changed', { clientId: d.client.id, sessionId: r.sessionId });
      else if (r && !isRealFailure(r)) continue;
    }
    await this.deps.pipeline.reconcileRecordings();
  }
}

export function defaultHub(strings: () => Strings, signedIn: () => Promise<boolean>, openSession?: HubDeps['openSession']): RecordingHub {
  return new RecordingHub({ pipeline: uploadPipeline, stopClicks: pageStopClicks, now: () => Date.now(), strings, signedIn, openSession });
}

export { familyOfPath };
