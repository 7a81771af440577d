// Fakes for the conversation store: a frame clock stepped by hand, an in-memory thread table that
// can be told to fail, and an ask function whose events the test pushes.
import type { AnswerEvent } from '@/features/assistant/conversation/answer';
import type { AskOutcome } from '@/features/assistant/conversation/askStream';
import type { FrameClock } from '@/features/assistant/conversation/coalesce';
import { ConversationStore, type ConversationDeps } from '@/features/assistant/conversation/store';
import { scopeColumns, type MessageRow, type ThreadDb, type ThreadRow } from '@/features/assistant/conversation/threads';
import type { Scope } from '@/features/assistant/commands/types';

export class ManualClock implements FrameClock {
  private seq = 1;
  frames = new Map<number, () => void>();
  timers = new Map<number, () => void>();
  frame = (cb: () => void) => {
    this.frames.set(this.seq, cb);
    return this.seq++;
  };
  cancelFrame = (id: number) => void this.frames.delete(id);
  timeout = (cb: () => void) => {
    this.timers.set(this.seq, cb);
    return this.seq++;
  };
  cancelTimeout = (id: number) => void this.timers.delete(id);
  /** Runs the pending animation frames. */
  tick(): void {
    const due = [...this.frames.values()];
    this.frames.clear();
    due.forEach((f) => f());
  }
}

export class MemoryDb implements ThreadDb {
  threads: ThreadRow[] = [];
  messages: MessageRow[] = [];
  log: string[] = [];
  failThreadInserts = 0;
  failMessageDeletes = false;
  duplicateOnInsert = false;

  async insertThread(row: Omit<ThreadRow, 'updated_at'>) {
    this.log.push(`insertThread ${row.id}`);
    if (this.failThreadInserts > 0) {
      this.failThreadInserts -= 1;
      return { error: { code: '500' } };
    }
    if (this.duplicateOnInsert) return { error: { code: '23505' } };
    this.threads.push({ ...row, updated_at: new Date(Date.parse('2026-03-10T12:00:00Z') - 60_000).toISOString() });
    return { error: null };
  }
  async insertMessages(rows: MessageRow[]) {
    this.log.push(`insertMessages ${rows.map((r) => r.position).join(',')}`);
    this.messages.push(...rows);
    return { error: null };
  }
  async latestThread(scope: Scope | null) {
    const c = scope ? scopeColumns(scope) : null;
    const fits = (t: ThreadRow) => !c || (t.scope_kind === c.scope_kind && t.client_id === c.client_id && t.session_id === c.session_id);
    return [...this.threads].filter(fits).sort((a, b) => b.updated_at.localeCompare(a.updated_at))[0] ?? null;
  }
  async readMessages(threadId: string) {
    return this.messages.filter((m) => m.thread_id === threadId);
  }
  async deleteMessages(threadId: string) {
    this.log.push(`deleteMessages ${threadId}`);
    if (this.failMessageDeletes) return false;
    this.messages = this.messages.filter((m) => m.thread_id !== threadId);
    return true;
  }
  async deleteThread(threadId: string) {
    this.log.push(`deleteThread ${threadId}`);
    const before = this.threads.length;
    this.threads = this.threads.filter((t) => t.id !== threadId);
    return before - this.threads.length;
  }
  async listThreads() {
    return this.threads;
  }
}

/** One pending ask call: the test emits its events and ends it. */
export interface PendingAsk {
  fn: string;
  body: Record<string, unknown>;
  signal: AbortSignal;
  emit: (e: AnswerEvent) => void;
  end: (o: AskOutcome) => void;
}

export function makeStore(over: Partial<ConversationDeps> = {}) {
  const clock = new ManualClock();
  const db = new MemoryDb();
  const asks: PendingAsk[] = [];
  const tracked: Array<[string, Record<string, unknown>]> = [];
  const stored = new Map<string, string>();
  let ids = 0;
  const deps: ConversationDeps = {
    ask: (fn, body, signal, onEvent) =>
      new Promise<AskOutcome>((resolve) => asks.push({ fn, body, signal, emit: onEvent, end: resolve })),
    db: () => db,
    flag: () => true,
    track: (e, p) => void tracked.push([e, p]),
    now: () => Date.parse('2026-03-10T12:00:00Z'),
    uuid: () => `thread-${++ids}`,
    clock,
    locale: () => 'en',
    storage: { get: (k) => stored.get(k) ?? null, set: (k, v) => void stored.set(k, v), remove: (k) => void stored.delete(k) },
    ...over,
  };
  const store = new ConversationStore(deps);
  return { store, clock, db, asks, tracked, stored };
}

export const settle = () => new Promise((r) => setTimeout(r, 0));

export const DONE: Extract<AnswerEvent, { type: 'done' }> = {
  type: 'done',
  result: {
    answer: 'Sleep came up twice [t1].',
    citations: [{ turnId: 't1', segmentIds: ['s1'], start: 3 }],
    mode: 'session', refused: false, short: null, answerKind: 'answer', followUps: [], rephrase: [], near: null,
    checked: null, suggest: '', free: false, parts: null, supportive: false,
  },
};

/** Sends a question and lets its answer finish (and its save run). */
export async function answered(h: ReturnType<typeof makeStore>, question: string): Promise<void> {
  void h.store.send(question);
  h.asks.at(-1)!.emit(DONE);
  h.asks.at(-1)!.end({ ok: true });
  await settle();
}
