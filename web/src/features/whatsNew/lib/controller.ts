// The release-notes duty of the main window: what is pending for the assistant, and the menu's
// "what's new". Showing notes is the job of whichever view registers itself as the opener.
import type { Locale, Strings } from '@/i18n';
import type { Toast } from '@/lib/toast';
import { markSeen, needsReleaseNotes } from '@/lib/versions';
import { entryFor, localizeEntry, type LocalEntry, type ReleaseNotes } from './releaseNotes';

/** Shows an entry; resolves true when it is on screen. */
export type NotesOpener = (entry: LocalEntry) => boolean | Promise<boolean>;

export interface WhatsNewOffer {
  entry: LocalEntry;
  open(): Promise<boolean>;
  done(): void;
}

export interface WhatsNewDeps {
  runningVersion: string;
  loadNotes(): Promise<ReleaseNotes | null>;
  locale(): Locale;
  strings(): Strings;
  showToast(t: Toast): void;
  assistantHostsToasts(): boolean;
}

export class WhatsNewController {
  private pendingEntry: LocalEntry | null = null;
  private opener: NotesOpener | null = null;
  private readonly subs = new Set<() => void>();

  constructor(private readonly deps: WhatsNewDeps) {}

  get pending(): LocalEntry | null {
    return this.pendingEntry;
  }

  subscribe(cb: () => void): () => void {
    this.subs.add(cb);
    return () => this.subs.delete(cb);
  }

  private setPending(e: LocalEntry | null): void {
    this.pendingEntry = e;
    this.subs.forEach((s) => s());
  }

  /** Keeps the notes of a version the user has not been offered yet. */
  async check(version: string): Promise<void> {
    if (!needsReleaseNotes(version)) return;
    const notes = await this.deps.loadNotes();
    const entry = notes ? entryFor(notes, version, this.deps.locale()) : null;
    if (entry) this.setPending(entry);
  }

  registerOpener(open: NotesOpener): () => void {
    this.opener = open;
    return () => {
      if (this.opener === open) this.opener = null;
    };
  }

  /** Whether a view that shows notes is registered in this window. */
  hasOpener(): boolean {
    return this.opener !== null;
  }

  async open(entry: LocalEntry): Promise<boolean> {
    const opener = this.opener;
    if (!opener) return false;
    let shown = false;
    try {
      shown = (await opener(entry)) === true;
    } catch {
      shown = false;
    }
    if (shown) markSeen(entry.version);
    return shown;
  }

  done(): void {
    const e = this.pendingEntry;
    if (!e) return;
    markSeen(e.version);
    this.setPending(null);
  }

  /** What the assistant is handed: only the running version's pending notes. */
  offer(assistantOn: boolean): WhatsNewOffer | null {
    const e = this.pendingEntry;
    if (!assistantOn || !e || e.version !== this.deps.runningVersion) return null;
    return { entry: e, open: () => this.open(e), done: () => this.done() };
  }

  /** The menu's "what's new": the running version's notes, else the latest. */
  async openFromMenu(): Promise<void> {
    const notes = await this.deps.loadNotes();
    const version = this.deps.runningVersion;
    let entry: LocalEntry | null = null;
    if (notes) {
      entry = entryFor(notes, version, this.deps.locale()) ?? localizeEntry(notes.versions[notes.latest], this.deps.locale());
    }
    if (!entry) {
      this.unavailable(() => void this.openFromMenu());
      return;
    }
    if (await this.open(entry)) markSeen(version);
    else this.unavailable(null);
  }

  private unavailable(retry: (() => void) | null): void {
    const s = this.deps.strings();
    const actions = retry && this.deps.assistantHostsToasts() ? [{ label: s.vaxo.toasts.retry, onClick: retry }] : undefined;
    this.deps.showToast({ color: 'critical', message: s.whatsNew.unavailable, actions });
  }
}
