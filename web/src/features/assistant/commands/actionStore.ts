// An action's life in the dialog thread: shown, confirmed or cancelled, run, undone; and the
// write-to-maker card. Operations live beside the thread, keyed by the message id.
import type { VaxoAssistantStrings } from '@/i18n/locales/en/vaxoAssistant';
import type { Action, Operation, OperationResult, Safety } from './types';

export type ActionStatus = 'pending' | 'running' | 'done' | 'failed' | 'cancelled' | 'undone';
export type WriteStatus = 'editing' | 'sending' | 'sent' | 'failed';
export type Outcome = 'done' | 'shown' | 'confirmed' | 'opened' | 'failed' | 'cancelled' | 'undone';

export const WRITE_MAX = 5_000;

export interface UserLine {
  id: number;
  role: 'user';
  text: string;
}

export interface ActionMessage {
  id: number;
  role: 'action';
  commandId: string;
  safety: Safety;
  title: string;
  detail?: string;
  body?: string[];
  options?: Action['options'];
  choices?: Action['choices'];
  examples?: Action['examples'];
  openLabel?: string;
  status: ActionStatus;
  canUndo: boolean;
  resultText?: string;
  nextLabel?: string;
  write?: { topic: 'idea' | 'problem'; text: string; status: WriteStatus };
  footnote?: string;
  writeHinted?: boolean;
}

export type ThreadMessage = UserLine | ActionMessage;

/** Where the actions live: a list of their own, or the conversation's thread beside the answers. */
export interface ActionThread {
  messages: () => readonly { id: number; role: string }[];
  /** Appends the user's line and its action card. */
  append: (line: string, action: ActionMessage) => void;
  patch: (id: number, patch: Partial<ActionMessage>) => void;
  clear: () => void;
}

const isAction = (m: { role: string }): m is ActionMessage => m.role === 'action';

/** A thread of the actions alone. */
function ownThread(nextId: () => number, emit: () => void): ActionThread {
  let list: ThreadMessage[] = [];
  return {
    messages: () => list,
    append: (line, action) => {
      list = [...list, { id: nextId(), role: 'user', text: line }, action];
      emit();
    },
    patch: (id, patch) => {
      list = list.map((m) => (m.role === 'action' && m.id === id ? { ...m, ...patch } : m));
      emit();
    },
    clear: () => {
      list = [];
      emit();
    },
  };
}

export interface LifecycleDeps {
  strings: () => VaxoAssistantStrings;
  surface: () => string;
  online: () => boolean;
  locale: () => string;
  dialog: { isOpen: () => boolean; open: () => void; close: () => void; pinned: () => boolean };
  flash: (emotion: 'joy' | 'embarrassed') => void;
  track: (event: string, props: Record<string, unknown>) => void;
  /** The server function `submit_feedback`; resolves to an error or null. */
  submitFeedback: (body: { type: 'bug' | 'feature'; message: string; locale: string; origin: string }) => Promise<unknown | null>;
  nextId: () => number;
  /** The thread the cards go into; a list of their own without one. */
  thread?: ActionThread;
}

export class ActionStore {
  private readonly thread: ActionThread;
  private listeners = new Set<() => void>();
  private readonly operations = new Map<number, Operation>();
  private readonly undos = new Map<number, NonNullable<OperationResult['undo']>>();
  private readonly nexts = new Map<number, NonNullable<OperationResult['next']>['run']>();
  private readonly navigating = new Set<number>();

  constructor(private readonly deps: LifecycleDeps) {
    this.thread = deps.thread ?? ownThread(deps.nextId, () => this.emit());
  }

  get messages(): readonly { id: number; role: string }[] {
    return this.thread.messages();
  }

  subscribe(l: () => void): () => void {
    this.listeners.add(l);
    return () => this.listeners.delete(l);
  }

  message(id: number): ActionMessage | undefined {
    return this.thread.messages().find((m): m is ActionMessage => isAction(m) && m.id === id);
  }

  /** Whether any action of the thread offered the write-to-maker capability. */
  writeOffered(): boolean {
    return this.thread.messages().some((m) => isAction(m) && (m.writeHinted === true || m.commandId === 'write_orvik'));
  }

  lastActionId(): string | null {
    const list = this.thread.messages();
    const last = list[list.length - 1];
    return last && isAction(last) ? last.commandId : null;
  }

  /** The last message of the thread, when it is an action that can still be undone. */
  undoableLast(): number | null {
    const list = this.thread.messages();
    const last = list[list.length - 1];
    return last && isAction(last) && last.status === 'done' && last.canUndo ? last.id : null;
  }

  private emit(): void {
    for (const l of [...this.listeners]) l();
  }

  private patch(id: number, patch: Partial<ActionMessage>): void {
    this.thread.patch(id, patch);
  }

  private report(id: number, outcome: Outcome): void {
    const m = this.message(id);
    if (m) this.deps.track('vaxo_command', { kind: m.commandId, outcome, surface: this.deps.surface() });
  }

  private failure(): string {
    const s = this.deps.strings().results;
    return this.deps.online() ? s.failed : s.offline;
  }

  show(line: string, action: Action): number {
    const id = this.deps.nextId();
    const status: ActionStatus = action.safety === 'instant' ? (action.run ? 'running' : 'done') : 'pending';
    const msg: ActionMessage = {
      id,
      role: 'action',
      commandId: action.id,
      safety: action.safety,
      title: action.title,
      status,
      canUndo: false,
      ...(action.detail ? { detail: action.detail } : {}),
      ...(action.body ? { body: action.body } : {}),
      ...(action.options ? { options: action.options } : {}),
      ...(action.choices ? { choices: action.choices } : {}),
      ...(action.examples ? { examples: action.examples } : {}),
      ...(action.openLabel ? { openLabel: action.openLabel } : {}),
      ...(action.write ? { write: { topic: action.write.topic, text: action.write.text.slice(0, WRITE_MAX), status: 'editing' as const } } : {}),
      ...(action.footnote ? { footnote: action.footnote } : {}),
      ...(action.writeHinted ? { writeHinted: true } : {}),
    };
    if (action.run) this.operations.set(id, action.run);
    if (action.navigates) this.navigating.add(id);
    this.thread.append(line, msg);
    const stayClosed = action.safety === 'instant' && action.navigates === true && !this.deps.dialog.isOpen();
    if (!stayClosed) this.deps.dialog.open();
    this.report(id, action.safety === 'instant' && action.run ? 'done' : 'shown');
    if (status === 'running') void this.run(id);
    return id;
  }

  /** "Do it" on a confirm card (with the picked option), or the open button of an open-only card. */
  confirm(id: number, option?: string): Promise<void> {
    const m = this.message(id);
    if (!m || m.status !== 'pending') return Promise.resolve();
    this.report(id, m.safety === 'open_only' ? 'opened' : 'confirmed');
    return this.run(id, option);
  }

  private async run(id: number, option?: string): Promise<void> {
    const op = this.operations.get(id);
    const m = this.message(id);
    if (!op || !m) return;
    this.patch(id, { status: 'running' });
    let result: OperationResult;
    try {
      result = await op(option);
    } catch {
      result = { ok: false, text: this.deps.strings().results.failed };
    }
    this.operations.delete(id);
    if (result.undo) this.undos.set(id, result.undo);
    if (result.next) this.nexts.set(id, result.next.run);
    this.patch(id, {
      status: result.ok ? 'done' : 'failed',
      canUndo: result.ok && !!result.undo,
      ...(result.text !== undefined ? { resultText: result.text } : {}),
      ...(result.next ? { nextLabel: result.next.label } : {}),
    });
    if (!result.ok) {
      this.report(id, 'failed');
      return;
    }
    this.deps.flash('joy');
    const leaves = (m.safety === 'instant' && this.navigating.has(id)) || m.safety === 'open_only';
    if (leaves && !this.deps.dialog.pinned()) this.deps.dialog.close();
  }

  cancel(id: number): void {
    const m = this.message(id);
    if (!m || m.status !== 'pending') return;
    this.operations.delete(id);
    this.patch(id, { status: 'cancelled' });
    this.report(id, 'cancelled');
  }

  async undo(id: number): Promise<boolean> {
    const m = this.message(id);
    const undo = this.undos.get(id);
    if (!m || m.status !== 'done' || !undo) return false;
    this.undos.delete(id);
    this.patch(id, { canUndo: false, status: 'running' });
    let ok = false;
    try {
      ok = (await undo()) === true;
    } catch {
      ok = false;
    }
    if (ok) {
      this.patch(id, { status: 'undone' });
      this.report(id, 'undone');
      return true;
    }
    this.patch(id, { status: 'done', resultText: this.failure() });
    return false;
  }

  async openNext(id: number): Promise<void> {
    const next = this.nexts.get(id);
    if (!next) return;
    this.report(id, 'opened');
    await next();
    if (!this.deps.dialog.pinned()) this.deps.dialog.close();
  }

  private writable(id: number): ActionMessage | null {
    const m = this.message(id);
    if (!m?.write || m.write.status === 'sending' || m.write.status === 'sent') return null;
    return m;
  }

  editWrite(id: number, text: string): void {
    const m = this.writable(id);
    if (m?.write) this.patch(id, { write: { ...m.write, text: text.slice(0, WRITE_MAX) } });
  }

  setWriteTopic(id: number, topic: 'idea' | 'problem'): void {
    const m = this.writable(id);
    if (m?.write) this.patch(id, { write: { ...m.write, topic } });
  }

  async sendWrite(id: number): Promise<void> {
    const m = this.writable(id);
    if (!m?.write || m.write.text.trim() === '') return;
    const write = m.write;
    this.patch(id, { write: { ...write, status: 'sending' } });
    let failed = !this.deps.online();
    if (!failed) {
      try {
        const error = await this.deps.submitFeedback({
          type: write.topic === 'problem' ? 'bug' : 'feature',
          message: write.text.trim().slice(0, WRITE_MAX),
          locale: this.deps.locale() || 'en',
          origin: 'vaxo_command',
        });
        failed = error !== null && error !== undefined;
      } catch {
        failed = true;
      }
    }
    if (failed) {
      this.patch(id, { write: { ...write, status: 'failed' }, resultText: this.deps.strings().write.sendFailed });
      this.deps.flash('embarrassed');
      return;
    }
    this.patch(id, { write: { ...write, status: 'sent' } });
    this.deps.track('feedback_message_sent', { kind: write.topic, origin: 'vaxo_command' });
    this.deps.flash('joy');
  }

  cancelWrite(id: number): void {
    if (!this.writable(id)) return;
    this.patch(id, { status: 'cancelled' });
  }

  /** Sign-out or another user: the thread, the operations and their undos go. */
  reset(): void {
    this.thread.clear();
    this.operations.clear();
    this.undos.clear();
    this.nexts.clear();
    this.navigating.clear();
  }
}
