// The main window's update flow: check, deferred or immediate download, install and relaunch.
// Never installs while audio is busy (a recording, its post-pass, or an upload).
import type { Strings } from '@/i18n';
import type { Toast } from '@/lib/toast';
import type { DownloadEvent, UpdateInfo } from '@/desktop/plugins/updater';
import { captureLineBusy, draftsBusy } from './audioBusy';

export type UpdateState =
  | { kind: 'idle' }
  | { kind: 'downloading'; update: UpdateInfo; version: string; contentLength: number | null; downloadedBytes: number }
  | { kind: 'deferred'; update: UpdateInfo; version: string }
  | { kind: 'ready'; update: UpdateInfo; version: string }
  | { kind: 'installing'; update: UpdateInfo; version: string }
  /** A newer version the program cannot install itself: the user downloads it from the site. */
  | { kind: 'manual'; update: UpdateInfo; version: string };

export type CheckResult = 'unsupported' | 'up_to_date' | 'available' | 'failed';
export type OfferMode = 'startup' | 'background' | 'manual' | 'deferred';

export const UPDATER_TOAST_KEY = 'app-updater';
export const AUTO_INSTALL_TICK_MS = 30_000;
export const AWAY_BEFORE_INSTALL_MS = 300_000;
export const BACKGROUND_CHECK_MS = 3_600_000;
export const FOCUS_CHECK_GAP_MS = 900_000;

export interface UpdaterDeps {
  supported(): boolean;
  check(): Promise<UpdateInfo | null>;
  download(version: string, onEvent: (e: DownloadEvent) => void): Promise<void>;
  install(version: string): Promise<void>;
  relaunch(): Promise<void>;
  /** The decoded drafts list and the recording clock, read at start and before an install. */
  listDrafts(): Promise<ReadonlyArray<{ status: string }>>;
  recordingClock(): Promise<unknown>;
  strings(): Strings;
  showToast(t: Toast): void;
  hideToast(key: string): void;
  assistantHostsToasts(): boolean;
  releaseNotesCheck(version: string): void;
  /** Where a version the program cannot install is downloaded: its host for texts, and opening it. */
  downloadSite: string;
  openDownloadSite(): void;
  log(message: string): void;
  now(): number;
}

export class UpdateController {
  private stateValue: UpdateState = { kind: 'idle' };
  private captureBusy = false;
  private uploadBusy = false;
  private generation = 0;
  private startupDone = false;
  private lastCheckAt = 0;
  private awaySince: number | null = null;
  private readonly blocked = new Set<string>();
  private readonly subs = new Set<() => void>();

  constructor(private readonly deps: UpdaterDeps) {}

  get state(): UpdateState {
    return this.stateValue;
  }

  audioBusy(): boolean {
    return this.captureBusy || this.uploadBusy;
  }

  subscribe(cb: () => void): () => void {
    this.subs.add(cb);
    return () => this.subs.delete(cb);
  }

  private set(next: UpdateState): void {
    this.stateValue = next;
    this.subs.forEach((s) => s());
  }

  private toast(t: Omit<Toast, 'key'>): void {
    this.deps.showToast({ ...t, key: UPDATER_TOAST_KEY });
  }

  private failedToast(retry: (() => void) | null): void {
    const s = this.deps.strings();
    const actions =
      retry && this.deps.assistantHostsToasts() ? [{ label: s.vaxo.toasts.retry, onClick: retry }] : undefined;
    this.toast({ color: 'critical', message: s.updater.failed, actions });
  }

  /** Reads drafts and the clock at mount: a recording or post-pass in progress makes audio busy. */
  async primeAudio(): Promise<void> {
    const [drafts, clock] = await Promise.all([
      this.deps.listDrafts().catch(() => []),
      this.deps.recordingClock().catch(() => null),
    ]);
    if (draftsBusy(drafts) || (clock !== null && clock !== undefined)) this.setCaptureBusy(true);
  }

  onCaptureLine(line: unknown): void {
    if (typeof line !== 'string') return;
    const busy = captureLineBusy(line);
    if (busy !== null) this.setCaptureBusy(busy);
  }

  setUploadBusy(busy: boolean): void {
    this.uploadBusy = busy;
    this.afterAudioChange();
  }

  private setCaptureBusy(busy: boolean): void {
    this.captureBusy = busy;
    this.afterAudioChange();
  }

  private afterAudioChange(): void {
    const s = this.stateValue;
    if (s.kind === 'deferred' && !this.audioBusy()) void this.offer(s.update, 'deferred');
    else this.subs.forEach((f) => f());
  }

  setFocused(focused: boolean): void {
    if (focused) this.awaySince = null;
    else if (this.awaySince === null) this.awaySince = this.deps.now();
  }

  private lastUpdate: UpdateInfo | null = null;

  async check(): Promise<CheckResult> {
    if (!this.deps.supported()) return 'unsupported';
    this.lastCheckAt = this.deps.now();
    try {
      const u = await this.deps.check();
      if (!u) return 'up_to_date';
      this.lastUpdate = u;
      return 'available';
    } catch {
      this.deps.log('[updater] check failed');
      return 'failed';
    }
  }

  async startup(runningVersion: string): Promise<void> {
    if (this.startupDone) return;
    this.startupDone = true;
    const r = await this.check();
    if (r === 'available' && this.lastUpdate) {
      this.deps.releaseNotesCheck(this.lastUpdate.version);
      await this.offer(this.lastUpdate, 'startup');
    } else if (r === 'up_to_date') {
      this.deps.releaseNotesCheck(runningVersion);
    }
  }

  /** "Vantor vX is available. Download the new version from <site>." */
  private manualText(version: string): string {
    const s = this.deps.strings();
    return `${s.updater.available(version)}. ${s.updater.getItAt(this.deps.downloadSite)}`;
  }

  /** Opens the site a version the program cannot install is downloaded from. */
  openDownloadSite(): void {
    this.deps.openDownloadSite();
  }

  private manualToast(version: string): void {
    const s = this.deps.strings();
    this.toast({
      color: 'neutral',
      message: this.manualText(version),
      actions: [{ label: s.updater.downloadAction, onClick: () => this.openDownloadSite() }],
    });
  }

  async offer(update: UpdateInfo, mode: OfferMode): Promise<void> {
    const s = this.deps.strings();
    const cur = this.stateValue;
    const manual = mode === 'manual';
    // Nothing is downloaded that the program could not install; the user is told where to get it.
    if (update.installable === false) {
      this.set({ kind: 'manual', update, version: update.version });
      if (manual) this.manualToast(update.version);
      return;
    }
    if ((cur.kind === 'ready' || cur.kind === 'installing') && cur.version === update.version) {
      if (manual) this.toast({ color: 'positive', message: s.updater.readyToast(update.version) });
      return;
    }
    if (cur.kind === 'downloading' && cur.version === update.version) {
      if (manual) this.toast({ color: 'neutral', message: s.updater.downloading });
      return;
    }
    if (this.audioBusy()) {
      this.set({ kind: 'deferred', update, version: update.version });
      if (manual) this.toast({ color: 'neutral', message: s.updater.downloadDeferred });
      return;
    }
    await this.download(update, manual);
  }

  private async download(update: UpdateInfo, manual: boolean): Promise<void> {
    const s = this.deps.strings();
    this.generation += 1;
    const gen = this.generation;
    const version = update.version;
    this.set({ kind: 'downloading', update, version, contentLength: null, downloadedBytes: 0 });
    if (manual) this.toast({ color: 'neutral', message: s.updater.downloading });
    const onEvent = (e: DownloadEvent) => {
      const st = this.stateValue;
      if (gen !== this.generation || st.kind !== 'downloading' || st.version !== version) return;
      if (e.event === 'Started') {
        const len = e.data?.contentLength;
        this.set({ ...st, contentLength: typeof len === 'number' ? len : null, downloadedBytes: 0 });
      } else if (e.event === 'Progress') {
        const n = Number(e.data?.chunkLength) || 0;
        this.set({ ...st, downloadedBytes: st.downloadedBytes + n });
      }
    };
    try {
      await this.deps.download(version, onEvent);
      if (gen !== this.generation) return;
      this.set({ kind: 'ready', update, version });
    } catch {
      if (gen !== this.generation) return;
      this.deps.log('[updater] download failed');
      this.set({ kind: 'idle' });
      if (manual) this.failedToast(() => void this.offer(update, 'manual'));
    }
  }

  /** Menu "check_updates" and the tray panel; the silent form returns the text instead of a toast. */
  async manualCheck(silent = false): Promise<string | null> {
    const s = this.deps.strings();
    const cur = this.stateValue;
    const say = (color: Toast['color'], message: string, retry: (() => void) | null = null) => {
      if (silent) return message;
      if (color === 'critical') this.failedToastWith(message, retry);
      else this.toast({ color, message });
      return message;
    };
    if (cur.kind === 'ready' || cur.kind === 'installing') return say('positive', s.updater.readyToast(cur.version));
    if (cur.kind === 'manual') {
      if (!silent) this.manualToast(cur.version);
      return this.manualText(cur.version);
    }
    if (cur.kind === 'downloading') return say('neutral', s.updater.downloading);
    if (cur.kind === 'deferred') return say('neutral', s.updater.downloadDeferred);
    const r = await this.check();
    switch (r) {
      case 'available': {
        const u = this.lastUpdate!;
        this.deps.releaseNotesCheck(u.version);
        if (silent) {
          void this.offer(u, 'background');
          if (u.installable === false) return this.manualText(u.version);
          return `${s.updater.available(u.version)}. ${s.updater.downloading}`;
        }
        await this.offer(u, 'manual');
        return null;
      }
      case 'up_to_date':
        return say('positive', s.updater.upToDate);
      case 'unsupported':
        return say('critical', s.updater.unsupported);
      default:
        return say('critical', s.updater.failed, () => void this.manualCheck());
    }
  }

  private failedToastWith(message: string, retry: (() => void) | null): void {
    const s = this.deps.strings();
    const actions =
      retry && this.deps.assistantHostsToasts() ? [{ label: s.vaxo.toasts.retry, onClick: retry }] : undefined;
    this.toast({ color: 'critical', message, actions });
  }

  /** "Update & restart". Refused (with a warning unless silent) while audio is busy. */
  async install(silent = false): Promise<boolean> {
    const s = this.deps.strings();
    const cur = this.stateValue;
    if (cur.kind !== 'ready') return false;
    if (!this.audioBusy()) {
      // The clock is the last word: a recording that started without us seeing its line still counts.
      const clock = await this.deps.recordingClock().catch(() => null);
      if (clock !== null && clock !== undefined) this.setCaptureBusy(true);
    }
    if (this.audioBusy()) {
      if (!silent) this.toast({ color: 'warning', message: s.updater.installBusy });
      return false;
    }
    if (this.stateValue.kind !== 'ready') return false;
    this.set({ kind: 'installing', update: cur.update, version: cur.version });
    if (!silent) this.toast({ color: 'neutral', message: s.updater.installing, durationMs: 0 });
    try {
      await this.deps.install(cur.version);
      await this.deps.relaunch();
      return true;
    } catch {
      this.set({ kind: 'ready', update: cur.update, version: cur.version });
      if (silent) this.blocked.add(cur.version);
      else {
        this.deps.hideToast(UPDATER_TOAST_KEY);
        this.failedToast(() => void this.install());
      }
      return false;
    }
  }

  /** Every 30 s while ready: installs silently after five minutes away, when nothing is busy. */
  async autoInstallTick(): Promise<void> {
    const cur = this.stateValue;
    if (cur.kind !== 'ready' || this.blocked.has(cur.version) || this.audioBusy()) return;
    if (this.awaySince === null || this.deps.now() - this.awaySince < AWAY_BEFORE_INSTALL_MS) return;
    await this.install(true);
  }

  /** Hourly, and on focus or visibility when the last check is older than 15 minutes. */
  async backgroundCheck(onFocus: boolean): Promise<void> {
    // Checking costs only the manifest; a version to get by hand may be followed by a newer one.
    const waiting = () => this.stateValue.kind === 'idle' || this.stateValue.kind === 'manual';
    if (!waiting()) return;
    if (onFocus && this.deps.now() - this.lastCheckAt < FOCUS_CHECK_GAP_MS) return;
    const r = await this.check();
    if (r === 'available' && this.lastUpdate && waiting()) {
      this.deps.releaseNotesCheck(this.lastUpdate.version);
      await this.offer(this.lastUpdate, 'background');
    }
  }
}
