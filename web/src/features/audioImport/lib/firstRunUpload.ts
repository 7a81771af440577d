// The first-run upload of a file dropped or chosen on the welcome: its session date, a placeholder
// client, the upload, and what "Continue" and "Cancel" do afterwards.
import { dateKey } from './grouping';
import { readMp4Info, fileRangeReader } from './mp4Header';
import type { ImportFileRequest, ImportFileResult } from './importOperation';

const EARLIEST_MS = Date.UTC(1990, 0, 1);

/** The MP4 creation time, else the file's modification time; before 1990 or in the future counts as none; else today. */
export function firstRunSessionDate(createdMs: number | null, modifiedMs: number | null, nowMs: number): string {
  const usable = (ms: number | null) => ms !== null && Number.isFinite(ms) && ms >= EARLIEST_MS && ms <= nowMs;
  if (usable(createdMs)) return dateKey(createdMs!);
  if (usable(modifiedMs)) return dateKey(modifiedMs!);
  return dateKey(nowMs);
}

export async function sessionDateOfFile(file: File, nowMs = Date.now()): Promise<string> {
  const mp4 = /\.(m4a|mp4)$/i.test(file.name) || /^audio\/(mp4|x-m4a|aac)$/.test(file.type);
  const info = mp4 ? await readMp4Info(fileRangeReader(file), file.size, nowMs) : { createdMs: null };
  return firstRunSessionDate(info.createdMs, file.lastModified || null, nowMs);
}

export interface FirstRunDeps {
  /** The new client's id, or the text of why it could not be made. */
  createClient: (name: string) => Promise<{ id: string } | { message: string }>;
  renameClient: (clientId: string, name: string) => Promise<void>;
  /** Hides the client at once and deletes it. */
  discardClient: (clientId: string) => Promise<void>;
  setSessionDate: (sessionId: string, date: string) => Promise<void>;
  importFile: (req: ImportFileRequest) => Promise<ImportFileResult>;
  openSession: (sessionId: string) => void;
  critical: (text: string) => void;
}

export interface FirstRunView {
  clientId: string;
  fallbackName: string;
  defaultDate: string;
  sessionId: string | null;
  uploadPercent: number | null;
  createdAtMs: number | null;
  uploadFailed: boolean;
}

/**
 * One run of the flow. start() makes the client and begins the upload; the dialog shows the view it
 * reports; submit() and cancel() answer its buttons. A second start does nothing.
 */
export class FirstRunUpload {
  private view: FirstRunView | null = null;
  private started = false;
  private cancelled = false;
  private sessionWaiters: ((id: string | null) => void)[] = [];
  private ended = false;

  constructor(
    private readonly file: File,
    private readonly fallbackName: string,
    private readonly deps: FirstRunDeps,
    private readonly onView: (v: FirstRunView | null) => void,
    private readonly now: () => number = Date.now,
  ) {}

  private set(patch: Partial<FirstRunView>) {
    if (!this.view || this.cancelled) return;
    this.view = { ...this.view, ...patch };
    this.onView(this.view);
  }

  async start(): Promise<void> {
    if (this.started) return;
    this.started = true;
    const defaultDate = await sessionDateOfFile(this.file, this.now());
    const made = await this.deps.createClient(this.fallbackName);
    if (!('id' in made)) {
      this.deps.critical(made.message);
      this.onView(null);
      return;
    }
    this.view = { clientId: made.id, fallbackName: this.fallbackName, defaultDate, sessionId: null, uploadPercent: null, createdAtMs: null, uploadFailed: false };
    this.onView(this.view);
    const result = await this.deps.importFile({
      file: this.file,
      clientId: made.id,
      clientKind: 'real',
      clientLabel: this.fallbackName,
      sessionDate: defaultDate,
      onProgress: (p) => this.set({ uploadPercent: p.percent }),
      onSessionId: (id) => {
        this.set({ sessionId: id, createdAtMs: this.now() });
        this.settleSession(id);
      },
      shouldAbort: () => this.cancelled,
    });
    if (this.cancelled) return;
    if (!result.ok && result.sessionId === null) {
      // Nothing reached the cloud: the run ends as a cancel would.
      this.settleSession(null);
      await this.end();
      return;
    }
    if (!result.ok) this.set({ uploadFailed: true });
  }

  private settleSession(id: string | null) {
    const waiters = this.sessionWaiters;
    this.sessionWaiters = [];
    waiters.forEach((w) => w(id));
  }

  private sessionId(): Promise<string | null> {
    const known = this.view?.sessionId ?? null;
    if (known) return Promise.resolve(known);
    return new Promise((resolve) => this.sessionWaiters.push(resolve));
  }

  /** "Continue": a new name renames the client, a new date moves the session, then its page opens. */
  async submit(answer: { name: string; sessionDate: string }): Promise<void> {
    const v = this.view;
    if (!v || this.ended) return;
    this.ended = true;
    if (answer.name && answer.name !== v.fallbackName) await this.deps.renameClient(v.clientId, answer.name);
    const id = await this.sessionId();
    if (!id) return;
    if (answer.sessionDate && answer.sessionDate !== v.defaultDate) await this.deps.setSessionDate(id, answer.sessionDate);
    this.onView(null);
    this.deps.openSession(id);
  }

  /** "Cancel" (not once "Continue" was pressed): the upload stops, the client goes, the dialog closes. */
  async cancel(): Promise<void> {
    if (this.ended) return;
    await this.end();
  }

  private async end(): Promise<void> {
    if (this.cancelled) return;
    const v = this.view;
    this.cancelled = true;
    this.ended = true;
    this.onView(null);
    if (v) await this.deps.discardClient(v.clientId);
  }
}
