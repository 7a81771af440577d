// One conversation per page: screen and scope, the current thread, the dialog's open flag and the
// side signals. Questions stream in through the ask functions; finished answers are saved.
import type { ActionMessage, ActionThread } from '../commands/actionStore';
import type { FollowUp, SupervisionPrevious } from '../commands/layer';
import type { Scope, SupervisionRequest } from '../commands/types';
import { supervisionAnswer, type SupervisionResult } from '../skills/supervision';
import { applyAnswerEvent, type AnswerEvent, type AnswerMessage } from './answer';
import type { AskCode, AskFunction, AskOutcome } from './askStream';
import { DeltaBuffer, type Delta, type FrameClock } from './coalesce';
import { checkKind, checkText, readChatReply, readCheckReply, reflectCode } from './reflect';
import { recipeQuestion, targetOf, type BuiltInKey, type OwnRecipe, type RecipeDb, type RecipeRef } from './recipes';
import { groupThreads, messageBody, readStoredMessages, scopeColumns, threadTitle, type Fragment, type ThreadDb, type ThreadGroups, type ThreadRow, type UserMessage } from './threads';

export type Source = 'typed' | 'dictated' | 'suggestion' | 'follow_up';
export type Emotion = 'joy' | 'embarrassed';
export type Message = UserMessage | AnswerMessage | ActionMessage | { id: number; role: 'recap' | 'survey' | 'note'; [k: string]: unknown };

/** The rename the open session page registers while it shows its session. */
export type SessionPageRename = (title: string) => Promise<{ ok: boolean; previous: string }>;

export interface Thread {
  id: string | null;
  scope: Scope | null;
  messages: Message[];
  mode: 'reflect' | null;
  /** The hash of the note a note check answered. */
  noteHash?: string | null;
  /** How many messages are stored (the next position). */
  saved: number;
  /** Local ids of the messages already stored. */
  stored: number[];
}

export interface ConversationState {
  screen: { surface: string; scope: Scope | null };
  pickedScope: Scope | null;
  thread: Thread;
  open: boolean;
  draft: string;
  fragment: Fragment | null;
  online: boolean;
  inline: { question: string; answerId: number } | null;
  unread: boolean;
  flash: { emotion: Emotion; until: number } | null;
  focusTick: number;
  resumeSettled: boolean;
  nudgesEnabled: boolean;
  /** The session page's current note: its hash and method. */
  reflectNote: ReflectNote | null;
  /** The offer after a ready note: a recap for the client and/or a discussion of the session. */
  afterNote: AfterNote | null;
  /** The user's own recipes; null until loaded. */
  recipes: OwnRecipe[] | null;
  /** A picked recipe that waits for its topic. */
  recipeDraft: { key: BuiltInKey; title: string } | null;
}

/** Texts the store itself puts into the conversation. */
export interface StoreTexts {
  reflectTitle: string;
  thinkDeeper: string;
}

export interface AfterNote {
  sessionId: string;
  clientId: string | null;
  recap: boolean;
  discuss: boolean;
}

export interface ReflectNote {
  sessionId: string;
  hash: string;
  method: { slug: string; label: string } | null;
}

/** A recipe run: which one, and its title in the interface language (built-ins). */
export interface RecipeRun {
  ref: RecipeRef;
  title: string;
}

export interface ConversationDeps {
  ask: (fn: AskFunction, body: Record<string, unknown>, signal: AbortSignal, onEvent: (e: AnswerEvent) => void) => Promise<AskOutcome>;
  db: () => ThreadDb | null;
  flag: (name: string) => boolean;
  track: (event: string, props: Record<string, unknown>) => void;
  now: () => number;
  uuid: () => string;
  clock: FrameClock;
  locale: () => string;
  /** The command layers; resolves true when they handled the line, or a follow-up to carry out. */
  commands?: (line: string, scope: Scope | null) => Promise<boolean | FollowUp>;
  /** The attention budget is told every question's source. */
  engaged?: (source: Source) => void;
  /** The note-check server function; failures carry the service's code. */
  reflect?: (body: Record<string, unknown>) => Promise<{ ok: true; data: unknown } | { ok: false; code: string }>;
  /** Marks a stored note deleted; resolves whether it was. */
  deleteNote?: (noteId: string) => Promise<boolean>;
  /** The user's own recipes at the cloud service. */
  recipes?: () => RecipeDb | null;
  /** Reads and writes local storage (guarded by the caller). */
  storage: { get: (k: string) => string | null; set: (k: string, v: string) => void; remove: (k: string) => void };
}

/** One supervision run: the request, the user's line and the server call that writes the text. */
export interface SupervisionRun {
  request: SupervisionRequest;
  line: string;
  /** Set when the run is the supervision preset, not a typed line. */
  recipe: boolean;
  write: () => Promise<SupervisionResult>;
  /** The answer when the client has no processed session. */
  noSession: string;
}

export const FLASH_MS = 4_000;
export const RESUME_SETTLE_MS = 2_500;
export const LATE_OPEN_MS = 6_000;
const RESUME_WINDOW_MS = 24 * 3_600_000;
const HISTORY_ANSWERS = 6;
const FRAGMENT_CHARS = 600;
const NUDGES_KEY = 'vantor:vaxo-nudges';
const HIDDEN_KEY = 'vantor:vaxo-hidden-until';

const empty = (): Thread => ({ id: null, scope: null, messages: [], mode: null, saved: 0, stored: [] });

export function sameScope(a: Scope | null, b: Scope | null): boolean {
  if (!a || !b) return !a && !b;
  if (a.kind === 'practice' && b.kind === 'practice') return true;
  if (a.kind === 'session' && b.kind === 'session') return a.sessionId === b.sessionId;
  return b.kind === 'client' && a.kind !== 'practice' && a.clientId === b.clientId;
}

const SESSION_WORDS = ['сесси', 'встреч', 'сеанс', 'сесі', 'зустріч', 'session', 'appointment', 'meeting'];
const TIMING_WORDS = ['когда', 'коли', 'when', 'сколько', 'скільки', 'how many', 'следующ', 'наступн', 'next'];

/** A question about sessions' timing opens the dialog only once the answer shows something. */
/** The note's hash that tells whether a note check is still about the same note. */
export function noteHash(lines: string[]): string {
  let h = 5381;
  for (const ch of lines.join('\n')) h = (Math.imul(h, 33) + ch.codePointAt(0)!) | 0;
  return (h >>> 0).toString(16).padStart(8, '0');
}

export function isTimingQuestion(text: string): boolean {
  const t = text.toLowerCase();
  return SESSION_WORDS.some((w) => t.includes(w)) && TIMING_WORDS.some((w) => t.includes(w));
}

/** The scope a built-in recipe asks about: the session, its client or the practice; null when it sends nothing here. */
export function askedScope(target: ReturnType<typeof targetOf>, scope: Scope): Scope | null {
  if (target === 'session') return scope.kind === 'session' ? scope : null;
  if (target === 'client') return scope.kind === 'practice' ? null : { kind: 'client', clientId: scope.clientId, clientName: scope.clientName };
  if (target === 'practice') return scope.kind === 'practice' ? scope : null;
  return null;
}

const isAnswer = (m: Message): m is AnswerMessage => m.role === 'vaxo';
const busyIn = (t: Thread) => t.messages.some((m) => isAnswer(m) && (m.status === 'progress' || m.status === 'stream'));

export class ConversationStore {
  private state: ConversationState;
  private readonly listeners = new Set<() => void>();
  private controller: AbortController | null = null;
  private buffer: DeltaBuffer | null = null;
  private nextLocalId = 1;
  private flashTimer: ReturnType<typeof setTimeout> | null = null;
  private lateOpenTimer: ReturnType<typeof setTimeout> | null = null;
  private resumeTimer: ReturnType<typeof setTimeout> | null = null;
  private resumeCandidate: ThreadRow | null = null;
  private resumeStarted = false;
  private readonly saves = new Map<string, Promise<void>>();
  private readonly rowInserted = new Set<string>();
  private commandBusy = false;
  private generation = 0;
  /** Set by "think deeper" for the next question only. */
  private deepNext = false;
  private recipesLoading: Promise<void> | null = null;
  private texts: StoreTexts = { reflectTitle: 'Session discussion', thinkDeeper: 'Think deeper' };

  constructor(private readonly deps: ConversationDeps) {
    this.state = this.fresh();
  }

  private fresh(): ConversationState {
    return {
      screen: { surface: '', scope: null },
      pickedScope: null,
      thread: empty(),
      open: false,
      draft: '',
      fragment: null,
      online: true,
      inline: null,
      unread: false,
      flash: null,
      focusTick: 0,
      resumeSettled: false,
      nudgesEnabled: this.deps.storage.get(NUDGES_KEY) !== '-1',
      reflectNote: null,
      afterNote: null,
      recipes: null,
      recipeDraft: null,
    };
  }

  get(): ConversationState {
    return this.state;
  }

  subscribe(cb: () => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }

  private set(patch: Partial<ConversationState>): void {
    this.state = { ...this.state, ...patch };
    this.listeners.forEach((l) => l());
  }

  private setThread(fn: (t: Thread) => Thread): void {
    this.set({ thread: fn(this.state.thread) });
  }

  private newId(): number {
    return this.nextLocalId++;
  }

  /** A local message id, for cards other layers put into the thread. */
  takeId(): number {
    return this.newId();
  }

  /** The thread as the action cards see it: their line and card go in beside the answers. */
  actionThread(): ActionThread {
    return {
      messages: () => this.state.thread.messages,
      append: (line, action) => {
        const user: UserMessage = { id: this.newId(), role: 'user', text: line, fragment: null, recipe: null, dictated: false };
        // A card keeps the thread where it was asked, so a screen change does not carry it away.
        this.setThread((t) => ({ ...t, scope: t.scope ?? this.effectiveScope(), messages: [...t.messages, user, action] }));
      },
      patch: (id, patch) => this.setThread((t) => ({ ...t, messages: t.messages.map((m) => (m.role === 'action' && m.id === id ? { ...m, ...patch } : m)) })),
      clear: () => undefined,
    };
  }

  /** Adds the user's line and a note card ("undone", "offline", …). */
  addNote(line: string, note: string): void {
    this.appendNote(line, note);
  }

  // --- the open session page ----------------------------------------------------------------------

  private sessionPageRename: { sessionId: string; rename: SessionPageRename } | null = null;

  /** The session page registers its rename while it shows its session; returns the withdrawal. */
  registerSessionPage(sessionId: string, rename: SessionPageRename): () => void {
    const mine = { sessionId, rename };
    this.sessionPageRename = mine;
    return () => {
      if (this.sessionPageRename === mine) this.sessionPageRename = null;
    };
  }

  /** The open page's rename when that page shows this session. */
  sessionPage(sessionId: string): SessionPageRename | null {
    const p = this.sessionPageRename;
    return p && p.sessionId === sessionId ? p.rename : null;
  }

  busy(): boolean {
    return busyIn(this.state.thread);
  }

  effectiveScope(): Scope | null {
    const s = this.state;
    if (s.thread.messages.length && s.thread.scope) return s.thread.scope;
    if (s.pickedScope) return s.pickedScope;
    if (s.screen.scope) return s.screen.scope;
    if (s.screen.surface === 'home' && this.deps.flag('vantor-ask-global')) return { kind: 'practice' };
    return null;
  }

  // --- registration -----------------------------------------------------------------------------

  setOnline(online: boolean): void {
    if (online !== this.state.online) this.set({ online });
  }

  setDraft(draft: string): void {
    this.set({ draft });
  }

  setRecipeDraft(recipeDraft: ConversationState['recipeDraft']): void {
    this.set({ recipeDraft });
  }

  setFragment(fragment: Fragment | null): void {
    this.set({ fragment });
  }

  useScreen(surface: string, scope: Scope | null): void {
    const s = this.state;
    const same = s.screen.surface === surface && sameScope(s.screen.scope, scope) && sameScope(scope, s.screen.scope);
    if (same) {
      const t = s.thread;
      const threadSame = !!scope && !!t.scope && sameScope(t.scope, scope) && sameScope(scope, t.scope);
      this.set({ screen: { surface, scope }, thread: threadSame ? { ...t, scope } : t });
      return;
    }
    // Whether to follow is judged against the scope in effect before this screen.
    const follow = !!scope && this.canFollowScreen(scope);
    this.set({ screen: { surface, scope } });
    if (scope && follow) {
      const t = this.state.thread;
      if (t.scope && !(sameScope(t.scope, scope) && sameScope(scope, t.scope))) this.dropThread();
      const fragment = this.state.fragment && scope.kind === 'session' && this.state.fragment.sessionId === scope.sessionId ? this.state.fragment : null;
      this.set({ pickedScope: null, fragment });
      if (!this.state.thread.messages.length && scope.kind !== 'practice') void this.loadLatest(scope);
    }
    this.tryResume();
  }

  private canFollowScreen(scope: Scope): boolean {
    const s = this.state;
    if (this.busy()) return false;
    const eff = this.effectiveScope();
    const differs = !eff || !(sameScope(eff, scope) && sameScope(scope, eff)) || !!s.pickedScope;
    if (!differs) return false;
    const t = s.thread;
    if (t.messages.length && t.scope?.kind === 'practice' && t.saved === 0) return false;
    return !t.messages.some((m) => m.role === 'action' && (m.status === 'pending' || m.status === 'running' || (m.status !== 'cancelled' && m.write?.status === 'editing')));
  }

  private async loadLatest(scope: Scope): Promise<void> {
    const db = this.deps.db();
    if (!db) return;
    const gen = this.generation;
    const row = await db.latestThread(scope);
    if (!row || gen !== this.generation || this.state.thread.messages.length) return;
    if (!sameScope(this.effectiveScope(), scope)) return;
    await this.openStored(row, scope, false);
  }

  // --- dialog -----------------------------------------------------------------------------------

  open(via: string): void {
    if (this.state.open) return;
    this.set({ open: true, unread: false });
    this.deps.track('vaxo_opened', { via });
  }

  close(): void {
    if (this.state.open) this.set({ open: false });
  }

  /** Adds a client's recap to the conversation with that client's scope. */
  addRecap(recap: unknown, scope: Scope): void {
    let thread = this.state.thread;
    if (thread.scope && !(sameScope(thread.scope, scope) && sameScope(scope, thread.scope))) thread = empty();
    this.set({ thread: { ...thread, scope, messages: [...thread.messages, { id: this.newId(), role: 'recap', recap }] } });
  }

  /** Brings back the stored open flag at mount; not an opening by the user. */
  restoreOpen(open: boolean): void {
    if (open !== this.state.open) this.set({ open, unread: open ? false : this.state.unread });
  }

  flash(emotion: Emotion): void {
    if (this.flashTimer) clearTimeout(this.flashTimer);
    this.set({ flash: { emotion, until: this.deps.now() + FLASH_MS } });
    this.flashTimer = setTimeout(() => {
      this.flashTimer = null;
      this.set({ flash: null });
    }, FLASH_MS);
  }

  /** "Not quite": marks the answer and reports why. */
  flagAnswer(id: number, reason: 'invented' | 'wrong_quote' | 'harmful' | 'forbidden' | 'off_topic'): void {
    const m = this.findAnswer(id);
    if (!m) return;
    this.patchAnswer(id, (a) => ({ ...a, flagged: true }));
    this.flash('embarrassed');
    this.deps.track('ask_answer_flagged', { scope: this.state.thread.scope?.kind ?? null, reason, free: !!m.free, refused: !!m.refused, citation_count: m.citations.length });
  }

  /** The keyboard shortcut: opens where there is something to show, and always asks the input for focus. */
  openWithShortcut(canPin: boolean): void {
    if (this.state.thread.messages.length || this.state.screen.surface === 'home' || canPin) this.open('cmdj');
    this.deps.storage.remove(HIDDEN_KEY);
    this.set({ focusTick: this.state.focusTick + 1, afterNote: null });
  }

  setSuggestions(on: boolean): void {
    if (on) this.deps.storage.remove(NUDGES_KEY);
    else this.deps.storage.set(NUDGES_KEY, '-1');
    this.set(on ? { nudgesEnabled: on } : { nudgesEnabled: on, afterNote: null });
  }

  pickScope(scope: Scope, via?: string): void {
    if (via) this.deps.track('vaxo_scope_changed', { from: this.effectiveScope()?.kind ?? null, to: scope.kind, via });
    if (this.state.thread.messages.length) this.dropThread();
    const f = this.state.fragment;
    this.set({ pickedScope: scope, recipeDraft: null, fragment: f && scope.kind === 'session' && f.sessionId === scope.sessionId ? f : null });
  }

  newDialog(): void {
    this.dropThread();
    this.set({ draft: '' });
  }

  private dropThread(): void {
    this.abort();
    this.set({ thread: empty(), inline: null });
  }

  private abort(): void {
    this.controller?.abort();
    this.controller = null;
    this.buffer?.discard();
    this.buffer = null;
    if (this.lateOpenTimer) clearTimeout(this.lateOpenTimer);
    this.lateOpenTimer = null;
  }

  // --- asking -----------------------------------------------------------------------------------

  async send(text: string, source: Source = 'typed', recipe: RecipeRun | null = null, regenerate = false): Promise<void> {
    const own = recipe && 'own' in recipe.ref ? recipe.ref.own : null;
    const builtIn = recipe && 'key' in recipe.ref ? recipe.ref : null;
    const question = own ? own.title.trim() : builtIn ? recipeQuestion(recipe!.title, builtIn.topic) : text.trim();
    if (!question || this.busy() || this.commandBusy) return;
    this.deps.engaged?.(source);
    if (this.deps.commands && source !== 'follow_up' && !recipe && !regenerate) {
      let handled: boolean | FollowUp = false;
      this.commandBusy = true;
      try {
        handled = await this.deps.commands(question, this.effectiveScope());
      } finally {
        this.commandBusy = false;
      }
      if (handled !== false) this.set({ draft: '' });
      if (handled === true) return;
      if (handled) {
        await this.followUp(handled, question);
        return;
      }
    }
    const scope = this.effectiveScope();
    if (!scope) {
      this.appendNote(question, 'pick_client');
      return;
    }
    const target = builtIn ? targetOf(builtIn.key, scope.kind) : null;
    if (target === 'check') {
      await this.noteCheck(false, 'recipe');
      return;
    }
    if (!this.state.online) return;
    const asked = builtIn ? askedScope(target, scope) : scope;
    if (!asked) return;
    let thread = this.state.thread;
    if (thread.scope && !(sameScope(thread.scope, scope) && sameScope(scope, thread.scope))) thread = empty();
    if (!thread.id) thread = { ...thread, id: this.deps.uuid() };
    thread = { ...thread, scope };
    if (this.resumeCandidate && sameScope(this.threadScope(this.resumeCandidate), scope)) this.resumeCandidate = null;

    const history = thread.messages
      .filter((m): m is AnswerMessage => isAnswer(m) && m.status === 'done' && !!m.answer)
      .slice(-HISTORY_ANSWERS)
      .map((m) => ({ question: m.question, answer: m.answer }));
    const fragment = this.state.fragment;
    const sent = own ? own.prompt : fragment ? `«${fragment.text.slice(0, FRAGMENT_CHARS)}» (${fragment.time})\n\n${question}` : question;
    const recipeKey = own ? 'custom' : (builtIn?.key ?? null);
    const user: UserMessage = { id: this.newId(), role: 'user', text: question, fragment, recipe: recipeKey, dictated: source === 'dictated' };
    const answer: AnswerMessage = { id: this.newId(), role: 'vaxo', question, status: 'progress', steps: [], answer: '', citations: [], doubted: [], recipe: recipeKey, parts: [] };
    this.set({
      thread: { ...thread, messages: [...thread.messages, user, answer] },
      draft: '',
      recipeDraft: null,
      inline: null,
      unread: false,
      afterNote: null,
      // A recipe keeps the excerpt it was asked about; a typed line uses it up.
      fragment: recipe ? fragment : null,
    });
    const deep = this.deepNext;
    this.deepNext = false;
    if (this.state.thread.mode === 'reflect' && !recipe && (source === 'typed' || source === 'suggestion') && scope.kind === 'session') {
      if (!this.state.open) this.open('ask');
      await this.reflectChat(answer.id, scope, sent, history, deep, regenerate);
      return;
    }
    this.deps.track('ask_question_sent', { scope: scope.kind, follow_up: history.length, source });
    if (recipe) this.deps.track('vaxo_recipe_run', { id: recipeKey, scope: scope.kind });

    const deferOpen = source === 'dictated' || isTimingQuestion(question);
    if (!this.state.open && !deferOpen) this.open('ask');

    this.abort();
    const controller = new AbortController();
    this.controller = controller;
    const threadId = thread.id!;
    const body: Record<string, unknown> = { ...this.scopeFields(asked), question: sent, history, stream: true, marks: true, thread_id: threadId };
    if (!recipe && this.deps.flag('vantor-ask') && this.deps.flag('vantor-ask-free')) {
      body.free = true;
      body.methods = this.noteMethods(scope);
      if (deep) body.deep = true;
      body.regenerations = regenerate ? 1 : 0;
    }
    if (!recipe && this.deps.flag('vantor-ask') && this.deps.flag('vantor-vaxo-skills')) {
      body.skills = true;
      if (this.deps.flag('vantor-vaxo-risk-quotes')) body.risk = true;
    }
    if (builtIn) {
      const r: Record<string, unknown> = { key: builtIn.key, language: this.deps.locale() };
      if (builtIn.topic?.trim()) r.topic = builtIn.topic.trim();
      if (builtIn.key === 'what_changed' && scope.kind === 'session') r.focus_session_id = scope.sessionId;
      body.recipe = r;
    }
    if (!this.state.open && deferOpen && source !== 'dictated') {
      this.lateOpenTimer = setTimeout(() => {
        this.lateOpenTimer = null;
        if (this.controller === controller && this.busy()) this.open('ask');
      }, LATE_OPEN_MS);
    }
    const buffer = new DeltaBuffer(this.deps.clock, (deltas: Delta[]) => {
      if (this.controller !== controller) return;
      for (const d of deltas) this.patchAnswer(answer.id, (m) => applyAnswerEvent(m, { type: 'delta', ...d }));
    });
    this.buffer = buffer;
    const fn: AskFunction = asked.kind === 'session' ? 'ask_session' : asked.kind === 'client' ? 'ask_client' : 'ask_practice';
    let first = true;
    const outcome = await this.deps.ask(fn, body, controller.signal, (e) => {
      if (this.controller !== controller) return;
      if (first && deferOpen && source !== 'dictated' && !(e.type === 'step' && e.step.key === 'schedule')) this.open('ask');
      first = false;
      if (e.type === 'delta') {
        buffer.push({ text: e.text, part: e.part });
        return;
      }
      buffer.flush();
      this.patchAnswer(answer.id, (m) => applyAnswerEvent(m, e));
      if (e.type === 'verify' && e.doubted.length) this.flash('embarrassed');
      if (e.type === 'done') this.finish(answer.id, scope);
    });
    if (this.controller !== controller) return; // superseded or stopped: a late answer is ignored
    buffer.flush();
    this.controller = null;
    this.buffer = null;
    if (this.lateOpenTimer) clearTimeout(this.lateOpenTimer);
    this.lateOpenTimer = null;
    if (!outcome.ok && !outcome.aborted) this.fail(answer.id, scope, outcome.code);
  }

  // --- supervision ------------------------------------------------------------------------------

  /** Writes a de-identified supervision text into the thread; offline the line gets a failure card. */
  async supervise(run: SupervisionRun): Promise<void> {
    if (this.busy()) return;
    const { request, line } = run;
    if (!this.state.online) {
      this.appendNote(line, 'failed');
      this.set({ draft: '' });
      return;
    }
    const recipe = 'supervision_prep';
    this.deps.track('vaxo_supervision_requested', { format: request.format, sessions: request.sessions, recipe: run.recipe ? recipe : null });
    let thread = this.state.thread;
    if (!thread.id) thread = { ...thread, id: this.deps.uuid() };
    const scope = thread.scope ?? this.effectiveScope() ?? { kind: 'client', clientId: request.clientId, clientName: request.clientName };
    const user: UserMessage = { id: this.newId(), role: 'user', text: line, fragment: null, recipe: run.recipe ? recipe : null, dictated: false };
    const answer: AnswerMessage = { id: this.newId(), role: 'vaxo', question: line, status: 'progress', steps: [{ key: 'supervision' }], answer: '', citations: [], doubted: [], recipe, parts: [] };
    this.set({ thread: { ...thread, scope, messages: [...thread.messages, user, answer] }, draft: '', recipeDraft: null, inline: null, unread: false, afterNote: null });
    this.open('ask');
    const gen = this.generation;
    const result = await run.write();
    const m = this.findAnswer(answer.id);
    // Stopped, dropped or reset meanwhile: the late text is not shown.
    if (!m || m.status !== 'progress' || gen !== this.generation) return;
    if (result.ok) {
      const v = result.value;
      const text = supervisionAnswer(v);
      const citations = v.citations.map((c) => ({
        turnId: c.turnId,
        segmentIds: c.segmentIds,
        start: c.start,
        speaker: c.speaker,
        ...(c.sessionId ? { sessionId: c.sessionId } : {}),
        ...(c.sessionDate ? { sessionDate: c.sessionDate } : {}),
        ...(c.text ? { text: c.text } : {}),
      }));
      this.patchAnswer(answer.id, (a) => ({ ...a, status: 'done', answer: text, parts: [{ kind: 'text', title: '', text }], citations, supervision: { ...request, sessionIds: v.sessionIds } }));
      this.flash('joy');
      this.deps.track('vaxo_supervision_answered', { format: request.format, citation_count: citations.length });
    } else if (result.code === 'no_session') {
      this.patchAnswer(answer.id, (a) => ({ ...a, status: 'done', answer: run.noSession }));
      this.deps.track('vaxo_supervision_failed', { code: result.code });
    } else {
      this.patchAnswer(answer.id, (a) => ({ ...a, status: 'error', errorCode: result.code }));
      this.deps.track('vaxo_supervision_failed', { code: result.code });
      return;
    }
    if (!this.state.open) this.set({ unread: true });
    void this.save();
  }

  /** The last supervision answer, when nothing but the user's lines and notes came after it. */
  lastSupervision(): { request: SupervisionRequest; previous: SupervisionPrevious } | null {
    const messages = this.state.thread.messages;
    for (let i = messages.length - 1; i >= 0; i -= 1) {
      const m = messages[i];
      if (m.role === 'user' || m.role === 'note') continue;
      if (!isAnswer(m) || m.status !== 'done' || !m.supervision) return null;
      const { sessionIds, ...request } = m.supervision;
      return { request, previous: { text: m.answer, sessionIds } };
    }
    return null;
  }

  /** The user's question the thread's last (finished) answer replied to, when neither came from a recipe. */
  private lastTypedQuestion(): UserMessage | null {
    const m = this.state.thread.messages;
    const answer = m[m.length - 1];
    const user = m[m.length - 2];
    if (!answer || !isAnswer(answer) || answer.status === 'progress' || answer.status === 'stream' || answer.recipe) return null;
    return user && user.role === 'user' && !user.recipe ? user : null;
  }

  canFollowUp(): boolean {
    return this.lastTypedQuestion() !== null;
  }

  /** "Again": the last question re-sent with its excerpt; "the same for X": asked about X. */
  private async followUp(f: FollowUp, line: string): Promise<void> {
    const last = this.lastTypedQuestion();
    if (!last) return;
    if ('scope' in f) {
      this.pickScope(f.scope);
      await this.send(last.text, 'follow_up');
      return;
    }
    if (!this.state.online) {
      this.appendNote(line, 'offline');
      return;
    }
    this.set({ fragment: last.fragment });
    await this.send(last.text, 'follow_up', null, true);
  }

  private scopeFields(scope: Scope): Record<string, unknown> {
    if (scope.kind === 'session') return { session_id: scope.sessionId };
    if (scope.kind === 'client') return { client_id: scope.clientId };
    return {};
  }

  private appendNote(line: string, note: string): void {
    const user: UserMessage = { id: this.newId(), role: 'user', text: line, fragment: null, recipe: null, dictated: false };
    this.setThread((t) => ({ ...t, messages: [...t.messages, user, { id: this.newId(), role: 'note', note }] }));
  }

  private patchAnswer(id: number, fn: (m: AnswerMessage) => AnswerMessage): void {
    this.setThread((t) => ({ ...t, messages: t.messages.map((m) => (m.id === id && isAnswer(m) ? fn(m) : m)) }));
  }

  private findAnswer(id: number): AnswerMessage | null {
    const m = this.state.thread.messages.find((x) => x.id === id);
    return m && isAnswer(m) ? m : null;
  }

  private finish(id: number, scope: Scope): void {
    const m = this.findAnswer(id);
    if (!m) return;
    if (!m.supportive) {
      const refused = m.refused || (m.mode !== 'short' && !m.citations.length);
      this.flash(refused || m.answerKind === 'boundary' ? 'embarrassed' : 'joy');
    }
    this.deps.track('ask_answer_received', { scope: scope.kind, mode: m.mode, refused: !!m.refused, citation_count: m.citations.length });
    const skill = typeof m.short?.kind === 'string' ? m.short.kind : null;
    if (skill && ['risk', 'tails', 'practice_stats', 'find'].includes(skill)) this.open('ask');
    else if (!this.state.open && m.mode === 'short') {
      this.set({ inline: { question: m.question, answerId: m.id } });
      this.deps.track('vaxo_inline_answer', {});
    } else if (!this.state.open) this.set({ unread: true });
    void this.save();
  }

  private fail(id: number, scope: Scope, code: AskCode): void {
    this.patchAnswer(id, (m) => ({ ...m, status: 'error', errorCode: code }));
    this.open('error');
    this.deps.track('ask_failed', { scope: scope.kind, code });
    if (typeof navigator !== 'undefined' && navigator.onLine === false) this.set({ online: false });
  }

  stop(): void {
    const answer = this.state.thread.messages.find((m): m is AnswerMessage => isAnswer(m) && (m.status === 'progress' || m.status === 'stream'));
    this.buffer?.flush();
    this.abort();
    if (!answer) return;
    this.patchAnswer(answer.id, (m) => ({ ...m, status: 'stopped' }));
    void this.save();
  }

  // --- note check -------------------------------------------------------------------------------

  setStrings(texts: StoreTexts): void {
    this.texts = texts;
  }

  setReflectNote(note: ReflectNote | null): void {
    this.set({ reflectNote: note });
  }

  setAfterNote(offer: AfterNote | null): void {
    this.set({ afterNote: offer });
  }

  /** The note's method when the scope is the session of the current note. */
  private noteMethods(scope: Scope): string[] {
    const n = this.state.reflectNote;
    return n && n.method && scope.kind === 'session' && scope.sessionId === n.sessionId ? [n.method.slug] : [];
  }

  /** Whether the note check can run: the current note belongs to the screen's session. */
  canCheckNote(): boolean {
    const n = this.state.reflectNote;
    const sc = this.state.screen.scope;
    return !!n && sc?.kind === 'session' && sc.sessionId === n.sessionId;
  }

  /** Checks the session's note against its transcript, or just opens a check of the same note. */
  async noteCheck(force: boolean, via: 'click' | 'recipe'): Promise<void> {
    const note = this.state.reflectNote;
    const scope = this.state.screen.scope;
    if (!note || scope?.kind !== 'session' || scope.sessionId !== note.sessionId || this.busy()) return;
    const t = this.state.thread;
    const fresh = t.mode === 'reflect' && t.scope?.kind === 'session' && t.scope.sessionId === note.sessionId;
    const finished = t.messages.some((m) => isAnswer(m) && m.status === 'done' && (!!m.check || !!m.starters));
    if (fresh && finished && t.noteHash === note.hash && !force) {
      this.open(via);
      return;
    }
    const reflect = this.deps.reflect;
    if (!reflect) return;
    this.abort();
    const answer: AnswerMessage = { id: this.newId(), role: 'vaxo', question: this.texts.reflectTitle, status: 'progress', steps: [], answer: '', citations: [], doubted: [], recipe: 'check_support', parts: [] };
    const base: Thread = fresh ? t : { ...empty(), id: this.deps.uuid(), scope, mode: 'reflect' };
    this.set({ thread: { ...base, messages: [...base.messages, answer] }, inline: null, unread: false });
    this.open(via);
    const reply = await reflect({ session_id: note.sessionId, action: 'check', methods: note.method ? [note.method.slug] : [], force });
    if (!this.findAnswer(answer.id)) return; // dropped meanwhile
    const read = reply.ok ? readCheckReply(reply.data) : null;
    if (!read) {
      const code = reply.ok ? 'reflect_failed' : reflectCode(reply.code);
      this.patchAnswer(answer.id, (m) => ({ ...m, status: 'error', errorCode: code === 'transcript_not_ready' ? code : 'ask_failed' }));
      this.deps.track('reflect_failed', { code });
      return;
    }
    if (read.kind === 'starters') {
      this.patchAnswer(answer.id, (m) => ({ ...m, status: 'done', starters: true }));
      this.deps.track('reflect_starters_shown', { forced: force });
    } else {
      const c = read.check;
      this.patchAnswer(answer.id, (m) => ({ ...m, status: 'done', check: c, answer: checkText(c), checkNoteId: read.noteId }));
      this.deps.track('reflect_check_shown', { kind: checkKind(c), support: c.support.length, against: c.against.length, dropped: c.dropped, cached: read.cached, forced: force });
    }
    this.setThread((th) => ({ ...th, noteHash: note.hash }));
  }

  private async reflectChat(id: number, scope: Extract<Scope, { kind: 'session' }>, question: string, history: { question: string; answer: string }[], deep: boolean, regenerate: boolean): Promise<void> {
    const reflect = this.deps.reflect;
    const reply = reflect
      ? await reflect({ session_id: scope.sessionId, action: 'chat', question, history, deep, regenerations: regenerate ? 1 : 0, methods: this.noteMethods(scope) })
      : ({ ok: false, code: 'reflect_failed' } as const);
    const m = this.findAnswer(id);
    if (!m || m.status !== 'progress') return; // dropped or stopped meanwhile
    const read = reply.ok ? readChatReply(reply.data) : null;
    if (!read) {
      const code = reply.ok ? 'reflect_failed' : reflectCode(reply.code);
      this.patchAnswer(id, (a) => ({ ...a, status: 'error', errorCode: code === 'transcript_not_ready' ? code : 'ask_failed' }));
      this.deps.track('reflect_failed', { code });
      return;
    }
    this.patchAnswer(id, (a) => ({ ...a, status: 'done', answer: read.answer, citations: read.citations, supportive: read.distress }));
    this.deps.track('reflect_chat_answered', { deep, citation_count: read.citations.length });
    if (!read.distress) this.flash('joy');
  }

  /** Sends "Think deeper" with the deep flag set for this one question. */
  async thinkDeeper(): Promise<void> {
    if (this.busy()) return;
    this.deepNext = true;
    await this.send(this.texts.thinkDeeper, 'suggestion');
    this.deepNext = false;
  }

  /** Deletes a note check's stored note; the answer goes only once that worked. */
  async deleteCheck(id: number): Promise<boolean> {
    const m = this.findAnswer(id);
    if (!m || !m.checkNoteId || !this.deps.deleteNote) return false;
    if (!(await this.deps.deleteNote(m.checkNoteId))) return false;
    this.setThread((t) => ({ ...t, noteHash: null, messages: t.messages.filter((x) => x.id !== id) }));
    return true;
  }

  // --- own recipes ------------------------------------------------------------------------------

  /** Loads the user's own recipes once per sign-in. */
  loadRecipes(): Promise<void> {
    if (this.state.recipes || this.recipesLoading) return this.recipesLoading ?? Promise.resolve();
    const db = this.deps.recipes?.();
    if (!db) return Promise.resolve();
    const gen = this.generation;
    this.recipesLoading = db.list().then((rows) => {
      this.recipesLoading = null;
      if (rows && gen === this.generation) this.set({ recipes: rows });
    });
    return this.recipesLoading;
  }

  async createRecipe(r: Omit<OwnRecipe, 'id'>): Promise<boolean> {
    const db = this.deps.recipes?.();
    if (!db || !r.title.trim() || !r.prompt.trim()) return false;
    const made = await db.create(r);
    if (!made) return false;
    this.set({ recipes: [...(this.state.recipes ?? []), made] });
    return true;
  }

  async deleteRecipe(id: string): Promise<boolean> {
    const db = this.deps.recipes?.();
    if (!db || !(await db.remove(id))) return false;
    this.set({ recipes: (this.state.recipes ?? []).filter((r) => r.id !== id) });
    return true;
  }

  // --- saving -----------------------------------------------------------------------------------

  /** Stores every finished message not stored yet; saves of one thread run one after another. */
  save(): Promise<void> {
    const threadId = this.state.thread.id;
    const db = this.deps.db();
    if (!threadId || !db || this.state.thread.mode === 'reflect') return Promise.resolve();
    const prev = this.saves.get(threadId) ?? Promise.resolve();
    const next = prev.then(() => this.saveNow(db, threadId));
    this.saves.set(threadId, next);
    return next;
  }

  private async saveNow(db: ThreadDb, threadId: string): Promise<void> {
    const t = this.state.thread;
    if (t.id !== threadId) return;
    if (!this.rowInserted.has(threadId)) {
      const first = t.messages.find((m): m is UserMessage => m.role === 'user');
      const { error } = await db.insertThread({ id: threadId, ...scopeColumns(t.scope), title: threadTitle(first?.text ?? '') });
      if (error && error.code !== '23505') return; // retried at the next save
      this.rowInserted.add(threadId);
    }
    const cur = this.state.thread;
    if (cur.id !== threadId) return;
    const lastFinal = cur.messages.findLastIndex((m) => isAnswer(m) && (m.status === 'done' || m.status === 'stopped'));
    const pending = cur.messages
      .slice(0, lastFinal + 1)
      .filter((m): m is UserMessage | AnswerMessage => (m.role === 'user' || (isAnswer(m) && (m.status === 'done' || m.status === 'stopped'))) && !cur.stored.includes(m.id));
    if (!pending.length) return;
    const rows = pending.map((m, i) => ({ thread_id: threadId, position: cur.saved + i, role: m.role as 'user' | 'vaxo', body: messageBody(m) }));
    const { error } = await db.insertMessages(rows);
    if (error) return;
    this.setThread((t2) => (t2.id === threadId ? { ...t2, saved: t2.saved + rows.length, stored: [...t2.stored, ...pending.map((m) => m.id)] } : t2));
  }

  // --- stored threads ---------------------------------------------------------------------------

  private threadScope(row: ThreadRow): Scope | null {
    if (row.scope_kind === 'session' && row.session_id) return { kind: 'session', sessionId: row.session_id, clientId: row.client_id ?? '', clientName: '', sessionDate: null };
    if (row.scope_kind === 'client' && row.client_id) return { kind: 'client', clientId: row.client_id, clientName: '' };
    return row.scope_kind === 'practice' ? { kind: 'practice' } : null;
  }

  /** Opens a stored thread; resolves false when it could not be read. */
  async openStored(row: ThreadRow, scope: Scope | null, fromHistory: boolean): Promise<boolean> {
    const db = this.deps.db();
    if (!db || this.busy()) return false;
    const gen = this.generation;
    const shown = this.state.thread.messages.length;
    const rows = await db.readMessages(row.id);
    if (!rows || gen !== this.generation) return false;
    // An opening of its own (the latest thread, a resume) gives way to what came in while the
    // rows were read, such as the chat window's recap; only the user's pick replaces it.
    if (!fromHistory && this.state.thread.messages.length > shown) return false;
    this.abort();
    const messages = readStoredMessages(rows, () => this.newId());
    const saved = rows.length ? Math.max(...rows.map((r) => r.position)) + 1 : 0;
    this.rowInserted.add(row.id);
    this.set({
      thread: { id: row.id, scope: scope ?? this.threadScope(row), messages, mode: null, saved, stored: messages.map((m) => m.id) },
      pickedScope: null,
      inline: null,
    });
    if (fromHistory) this.open('history');
    return true;
  }

  /** The history list, grouped; null when it could not be read or a reset came in between. */
  async history(): Promise<ThreadGroups | null> {
    const db = this.deps.db();
    if (!db) return null;
    const gen = this.generation;
    const rows = await db.listThreads();
    if (!rows || gen !== this.generation) return null;
    return groupThreads(rows, this.deps.now());
  }

  /** Deletes a stored thread with its messages; resolves true once both are gone. */
  async deleteStored(threadId: string): Promise<boolean> {
    const db = this.deps.db();
    if (!db) return false;
    if (!(await db.deleteMessages(threadId))) return false;
    const n = await db.deleteThread(threadId);
    if (n === null || n < 1) return false;
    if (this.resumeCandidate?.id === threadId) this.resumeCandidate = null;
    if (this.state.thread.id === threadId) this.dropThread();
    this.deps.track('vaxo_thread_deleted', {});
    return true;
  }

  // --- resume at start --------------------------------------------------------------------------

  private tryResume(): void {
    if (!this.resumeStarted) {
      this.resumeStarted = true;
      this.resumeTimer = setTimeout(() => {
        this.resumeTimer = null;
        this.settle();
      }, RESUME_SETTLE_MS);
      const db = this.deps.db();
      if (!db) return;
      const gen = this.generation;
      void db.latestThread(null).then((row) => {
        if (gen !== this.generation) return;
        if (row && this.deps.now() - Date.parse(row.updated_at) <= RESUME_WINDOW_MS) this.resumeCandidate = row;
        this.resumeIfReady();
      });
      return;
    }
    this.resumeIfReady();
  }

  private resumeIfReady(): void {
    const row = this.resumeCandidate;
    if (!row) {
      if (this.resumeStarted && !this.resumeTimer) this.settle();
      return;
    }
    const scope = this.threadScope(row);
    if (this.state.thread.messages.length || !scope || !sameScope(this.effectiveScope(), scope)) return;
    this.resumeCandidate = null;
    void this.openStored(row, this.effectiveScope(), false).then(() => this.settle());
  }

  private settle(): void {
    if (this.resumeTimer) clearTimeout(this.resumeTimer);
    this.resumeTimer = null;
    if (!this.state.resumeSettled) this.set({ resumeSettled: true });
  }

  // --- life -------------------------------------------------------------------------------------

  reset(): void {
    this.abort();
    this.generation += 1;
    this.saves.clear();
    this.resumeCandidate = null;
    this.recipesLoading = null;
    this.deepNext = false;
    const keep = { focusTick: this.state.focusTick, resumeSettled: this.state.resumeSettled };
    this.state = { ...this.fresh(), ...keep };
    this.listeners.forEach((l) => l());
  }

  /** Stops every timer and request; the store is not used afterwards. */
  dispose(): void {
    this.abort();
    for (const t of [this.flashTimer, this.resumeTimer]) if (t) clearTimeout(t);
    this.flashTimer = null;
    this.resumeTimer = null;
    this.listeners.clear();
  }
}
