// The main window's answers to the widget: suggestions, the client list, a new client, and giving a
// stopped recording to a client; plus the raise of the client question for a recent unassigned draft.
import { emit, listen } from '@/desktop';
import { sendAfterStopReport } from '@/features/afterStop';
import { type DraftView, type RecordingClient, familyOfPath } from '@/features/recording';
import { showToast } from '@/lib/toast';
import type { Strings } from '@/i18n';
import {
  EMPTY_CHOICE,
  EV,
  parseAttach,
  parseOpenStopped,
  parseReflect,
  type ChoiceItem,
  type ListedClient,
  type ReflectRequest,
} from './protocol';

export const ATTACH_EVERY_MS = 2_000;
export const ATTACH_FOR_MS = 1_200_000;
export const OPEN_SUGGEST_WAIT_MS = 1_500;
export const RAISE_AFTER_MS = 10_000;
export const RAISE_WITHIN_MS = 86_400_000;
export const REFLECT_EVERY_MS = 2_000;
export const REFLECT_FOR_MS = 1_200_000;
const REMEMBERED_FAMILIES = 20;

export interface ResponderDeps {
  enabled: () => boolean;
  locale: () => string;
  clients: () => Promise<ListedClient[] | null>;
  createClient: (name: string) => Promise<ListedClient | null>;
  choice: (locale: string) => Promise<{ suggestions: ChoiceItem[]; scheduledNow: ChoiceItem[] }>;
  listDrafts: () => Promise<DraftView[]>;
  setDraftClient: (id: string, client: RecordingClient) => Promise<unknown>;
  upload: (clientId: string, path: string) => Promise<unknown>;
  revealMain: () => void;
  /** Shows "Whose session is this?" for the family, with suggestions or the full picker. */
  askWhose: (family: string, suggestions: ChoiceItem[]) => void;
  signedIn: () => Promise<boolean>;
  strings: () => Strings;
  /** Adds the texts to the session's note; false when that failed. */
  addPoints: (sessionId: string, texts: string[]) => Promise<boolean>;
  /** Whether the session row still exists; null when that cannot be told. */
  sessionExists: (sessionId: string) => Promise<boolean | null>;
  /** The client's latest session with a finished note. */
  previousSession: (clientId: string) => Promise<string | null>;
  now: () => number;
  sleep: (ms: number) => Promise<void>;
}

const obj = (v: unknown) => (v && typeof v === 'object' ? (v as Record<string, unknown>) : null);

export class QuickStartResponder {
  private creating: Promise<void> = Promise.resolve();
  private attaching = new Set<string>();
  private reflecting = new Map<string, Promise<void>>();
  private createdSessions = new Map<string, string>();

  constructor(private readonly deps: ResponderDeps) {}

  start(): () => void {
    const on = (event: string, fn: (p: unknown) => Promise<void>) =>
      listen<unknown>(event, (p) => {
        if (this.deps.enabled()) void fn(p).catch(() => undefined);
      });
    const offs = [
      on(EV.choiceRequest, (p) => this.answerChoice(p)),
      on(EV.clientsRequest, (p) => this.answerClients(p)),
      on(EV.createClient, (p) => this.answerCreate(p)),
      on(EV.attachStopped, async (p) => {
        const a = parseAttach(p);
        if (a) await this.attach(a.family, a.clientId);
      }),
      on(EV.openStopped, async (p) => {
        const o = parseOpenStopped(p);
        if (o) await this.openStopped(o.family, o.short);
      }),
      on(EV.reflect, async (p) => {
        const r = parseReflect(p);
        if (r) await this.reflect(r);
      }),
      listen<unknown>('vantor-session-created', (p) => this.noteSessionCreated(p)),
    ];
    const raise = setTimeout(() => void this.raiseAsk().catch(() => undefined), RAISE_AFTER_MS);
    return () => {
      offs.forEach((o) => o());
      clearTimeout(raise);
    };
  }

  async answerChoice(p: unknown): Promise<void> {
    const o = obj(p);
    if (!o || typeof o.requestId !== 'number') return;
    const locale = typeof o.locale === 'string' && o.locale ? o.locale : 'en';
    let answer = { ...EMPTY_CHOICE, requestId: o.requestId };
    try {
      answer = { requestId: o.requestId, ...(await this.deps.choice(locale)) };
    } catch {
      /* the empty choice with the request's id */
    }
    await emit(EV.choice, answer);
  }

  async answerClients(p: unknown): Promise<void> {
    const o = obj(p);
    if (!o || typeof o.requestId !== 'number') return;
    const list = await this.deps.clients().catch(() => null);
    await emit(EV.clients, { requestId: o.requestId, ok: list !== null, clients: list ?? [] });
  }

  answerCreate(p: unknown): Promise<void> {
    const o = obj(p);
    if (!o || typeof o.requestId !== 'number') return Promise.resolve();
    const requestId = o.requestId;
    const name = typeof o.name === 'string' ? o.name.trim() : '';
    // One creation at a time: a double click must not make two clients.
    const run = this.creating.then(async () => {
      const client = name ? await this.deps.createClient(name).catch(() => null) : null;
      await emit(EV.clientCreated, { requestId, client: client ? { id: client.id, label: client.label, avatar: '' } : null });
    });
    this.creating = run.catch(() => undefined);
    return run;
  }

  /** Waits for the family's draft to be ready, then gives it the client and uploads it. */
  async attach(family: string, clientId: string): Promise<void> {
    if (this.attaching.has(family)) return;
    this.attaching.add(family);
    try {
      const list = await this.deps.clients().catch(() => null);
      const c = list?.find((x) => x.id === clientId);
      if (!c) return;
      const client: RecordingClient = { id: c.id, label: c.label, avatar: c.avatar };
      const until = this.deps.now() + ATTACH_FOR_MS;
      while (this.deps.now() <= until) {
        const d = (await this.deps.listDrafts()).find((x) => x.family === family);
        if (!d || d.client || d.session_id) return;
        if (d.status === 'ready') {
          await this.deps.setDraftClient(d.id, client).catch(() => undefined);
          await this.deps.upload(client.id, d.path);
          return;
        }
        await this.deps.sleep(ATTACH_EVERY_MS);
      }
    } finally {
      this.attaching.delete(family);
    }
  }

  async openStopped(family: string, short: boolean): Promise<void> {
    this.deps.revealMain();
    void this.deps.clients().catch(() => null);
    let suggestions: ChoiceItem[] = [];
    if (short) {
      const timer = this.deps.sleep(OPEN_SUGGEST_WAIT_MS).then(() => null);
      const got = await Promise.race([this.deps.choice(this.deps.locale()).catch(() => null), timer]);
      suggestions = got?.suggestions ?? [];
    }
    this.deps.askWhose(family, suggestions);
  }

  /** Brings the widget back with the client question for the newest recent recording without one. */
  async raiseAsk(): Promise<void> {
    if (!this.deps.enabled() || !(await this.deps.signedIn())) return;
    const now = this.deps.now();
    const candidates = (await this.deps.listDrafts())
      .filter((d) => d.status === 'ready' && !d.client && !d.session_id && d.uploaded_at_ms === null && now - d.created_at_ms <= RAISE_WITHIN_MS)
      .sort((a, b) => b.created_at_ms - a.created_at_ms);
    if (candidates[0]) await sendAfterStopReport({ type: 'raiseAsk', family: candidates[0].family });
  }

  noteSessionCreated(p: unknown): void {
    const o = obj(p);
    const family = o && typeof o.path === 'string' ? familyOfPath(o.path) : null;
    if (!o || !family || typeof o.sessionId !== 'string' || !o.sessionId) return;
    this.createdSessions.delete(family);
    this.createdSessions.set(family, o.sessionId);
    while (this.createdSessions.size > REMEMBERED_FAMILIES) this.createdSessions.delete(this.createdSessions.keys().next().value as string);
  }

  /** Dictated thoughts go into the note of the family's session, one family's requests after another. */
  reflect(r: ReflectRequest): Promise<void> {
    const before = this.reflecting.get(r.family) ?? Promise.resolve();
    const run = before.then(() => this.reflectOnce(r)).catch(() => undefined);
    this.reflecting.set(r.family, run);
    return run;
  }

  private async sessionOf(family: string): Promise<{ sessionId: string | null; draftGone: boolean }> {
    const until = this.deps.now() + REFLECT_FOR_MS;
    for (;;) {
      const known = this.createdSessions.get(family);
      if (known) return { sessionId: known, draftGone: false };
      const drafts = await this.deps.listDrafts();
      const d = drafts.find((x) => x.family === family);
      if (d?.session_id) return { sessionId: d.session_id, draftGone: false };
      if (!d) return { sessionId: null, draftGone: true };
      if (this.deps.now() >= until) return { sessionId: null, draftGone: false };
      await this.deps.sleep(REFLECT_EVERY_MS);
    }
  }

  private async reflectOnce(r: ReflectRequest): Promise<void> {
    const q = this.deps.strings().quickStart;
    const { sessionId, draftGone } = await this.sessionOf(r.family);
    if (sessionId && (await this.deps.addPoints(sessionId, r.texts).catch(() => false))) return;
    const gone = draftGone || (sessionId !== null && (await this.deps.sessionExists(sessionId).catch(() => null)) === false);
    const previous = r.clientId && gone ? await this.deps.previousSession(r.clientId).catch(() => null) : null;
    const key = `vantor:reflect-${r.family}`;
    if (previous && r.clientId) {
      showToast({
        key,
        title: q.orphanTitle,
        color: 'warning',
        durationMs: 0,
        actions: [
          {
            label: q.orphanAddPrevious(r.clientName ?? ''),
            onClick: () =>
              void this.deps
                .addPoints(previous, r.texts)
                .catch(() => false)
                .then((ok) => showToast({ key, title: ok ? q.orphanAdded : q.reflectFailed, color: ok ? 'positive' : 'critical', durationMs: 5_000 })),
          },
          { label: q.orphanDiscard, onClick: () => showToast({ key, title: q.orphanDiscard, durationMs: 1 }) },
        ],
      });
      return;
    }
    showToast({
      key,
      title: q.reflectFailed,
      color: 'critical',
      durationMs: 0,
      actions: [{ label: this.deps.strings().recordingBackground.retry, onClick: () => void this.reflect(r) }],
    });
  }
}
