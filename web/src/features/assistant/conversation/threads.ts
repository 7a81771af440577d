// Stored threads at the cloud service: the thread row, its messages by position, reading them back.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Scope } from '../commands/types';
import type { AnswerMessage, AnswerMode } from './answer';

export interface UserMessage {
  id: number;
  role: 'user';
  text: string;
  fragment: Fragment | null;
  recipe: string | null;
  dictated: boolean;
}

export interface Fragment {
  text: string;
  time: string;
  speaker: 'therapist' | 'client' | null;
  sessionId: string;
}

export interface ThreadRow {
  id: string;
  scope_kind: 'session' | 'client' | 'practice';
  client_id: string | null;
  session_id: string | null;
  title: string;
  updated_at: string;
}

export interface MessageRow {
  thread_id: string;
  position: number;
  role: 'user' | 'vaxo';
  body: Record<string, unknown>;
}

/** The cloud tables the conversation reads and writes; errors come back as values. */
export interface ThreadDb {
  insertThread(row: Omit<ThreadRow, 'updated_at'>): Promise<{ error: { code?: string } | null }>;
  insertMessages(rows: MessageRow[]): Promise<{ error: { code?: string } | null }>;
  /** The newest thread of a scope, or of any scope when none is given. */
  latestThread(scope: Scope | null): Promise<ThreadRow | null>;
  readMessages(threadId: string): Promise<MessageRow[] | null>;
  deleteMessages(threadId: string): Promise<boolean>;
  /** How many thread rows were deleted; null on failure. */
  deleteThread(threadId: string): Promise<number | null>;
  listThreads(): Promise<ThreadRow[] | null>;
}

const TITLE_MAX = 120;

export function threadTitle(question: string): string {
  const t = question.replace(/\s+/g, ' ').trim();
  if (!t) return '…';
  if (t.length <= TITLE_MAX) return t;
  return `${t.slice(0, TITLE_MAX - 1).trimEnd()}…`;
}

export interface ThreadGroups {
  today: ThreadRow[];
  week: ThreadRow[];
  earlier: ThreadRow[];
}

/** Today (since local midnight), this week (since midnight six days before) and earlier. */
export function groupThreads(rows: ThreadRow[], now: number): ThreadGroups {
  const midnight = new Date(now);
  midnight.setHours(0, 0, 0, 0);
  const weekStart = new Date(midnight);
  weekStart.setDate(weekStart.getDate() - 6);
  const out: ThreadGroups = { today: [], week: [], earlier: [] };
  for (const r of rows) {
    const at = Date.parse(r.updated_at);
    if (at >= midnight.getTime()) out.today.push(r);
    else if (at >= weekStart.getTime()) out.week.push(r);
    else out.earlier.push(r);
  }
  return out;
}

export function scopeColumns(scope: Scope | null): Pick<ThreadRow, 'scope_kind' | 'client_id' | 'session_id'> {
  if (scope?.kind === 'session') return { scope_kind: 'session', client_id: scope.clientId, session_id: scope.sessionId };
  if (scope?.kind === 'client') return { scope_kind: 'client', client_id: scope.clientId, session_id: null };
  return { scope_kind: 'practice', client_id: null, session_id: null };
}

/** The stored body of a message: only the fields that are set. */
export function messageBody(m: UserMessage | AnswerMessage): Record<string, unknown> {
  const keep = (o: Record<string, unknown>) =>
    Object.fromEntries(Object.entries(o).filter(([, v]) => v !== undefined && v !== null && !(Array.isArray(v) && !v.length)));
  if (m.role === 'user') return keep({ text: m.text, fragment: m.fragment, recipe: m.recipe });
  return keep({
    question: m.question,
    status: m.status,
    steps: m.steps,
    answer: m.answer,
    citations: m.citations,
    mode: m.mode,
    refused: m.refused,
    short: m.short,
    answerKind: m.answerKind,
    followUps: m.followUps,
    rephrase: m.rephrase,
    near: m.near,
    checked: m.checked,
    suggest: m.suggest,
    free: m.free,
    parts: m.parts,
    recipe: m.recipe,
    supervision: m.supervision,
  });
}

/** A stored supervision request, or undefined when it does not hold one. */
function storedSupervision(v: unknown): AnswerMessage['supervision'] {
  if (!v || typeof v !== 'object') return undefined;
  const o = v as Record<string, unknown>;
  if (typeof o.clientId !== 'string' || typeof o.clientName !== 'string') return undefined;
  const sessions = typeof o.sessions === 'number' && Number.isInteger(o.sessions) && o.sessions >= 1 && o.sessions <= 5 ? o.sessions : null;
  return {
    clientId: o.clientId,
    clientName: o.clientName,
    sessionId: typeof o.sessionId === 'string' ? o.sessionId : null,
    sessions,
    format: o.format === 'group' ? 'group' : 'individual',
    sessionIds: Array.isArray(o.sessionIds) ? o.sessionIds.filter((x): x is string => typeof x === 'string') : [],
  };
}

const STORED_MODES: readonly string[] = ['session', 'client', 'list', 'short', 'global'];
const KINDS: readonly string[] = ['answer', 'refusal', 'boundary'];

/** Messages of a stored thread as the dialog shows them; rows that do not qualify are dropped. */
export function readStoredMessages(rows: MessageRow[], nextId: () => number): Array<UserMessage | AnswerMessage> {
  const out: Array<UserMessage | AnswerMessage> = [];
  for (const r of [...rows].sort((a, b) => a.position - b.position)) {
    const b = r.body ?? {};
    if (r.role === 'user') {
      if (typeof b.text !== 'string' || !b.text) continue;
      out.push({ id: nextId(), role: 'user', text: b.text, fragment: (b.fragment as Fragment) ?? null, recipe: typeof b.recipe === 'string' ? b.recipe : null, dictated: false });
    } else if (r.role === 'vaxo') {
      if (b.status !== 'done' && b.status !== 'stopped') continue;
      if (b.mode !== undefined && !STORED_MODES.includes(String(b.mode))) continue;
      if (b.answerKind !== undefined && !KINDS.includes(String(b.answerKind))) continue;
      out.push({
        ...(b as Partial<AnswerMessage>),
        id: nextId(),
        role: 'vaxo',
        question: typeof b.question === 'string' ? b.question : '',
        status: b.status,
        steps: Array.isArray(b.steps) ? (b.steps as AnswerMessage['steps']) : [],
        answer: typeof b.answer === 'string' ? b.answer : '',
        citations: Array.isArray(b.citations) ? (b.citations as AnswerMessage['citations']) : [],
        doubted: [],
        recipe: typeof b.recipe === 'string' ? b.recipe : null,
        mode: b.mode === 'global' ? 'client' : (b.mode as AnswerMode | undefined),
        parts: Array.isArray(b.parts) ? (b.parts as AnswerMessage['parts']) : [],
        supervision: storedSupervision(b.supervision),
      });
    }
  }
  return out;
}

export function cloudThreadDb(client: SupabaseClient, therapistId: string): ThreadDb {
  const threads = () => client.from('ask_threads');
  return {
    async insertThread(row) {
      const { error } = await threads().insert({ ...row, therapist_id: therapistId });
      return { error: error ? { code: error.code } : null };
    },
    async insertMessages(rows) {
      const { error } = await client.from('ask_messages').insert(rows.map((r) => ({ ...r, therapist_id: therapistId })));
      return { error: error ? { code: error.code } : null };
    },
    async latestThread(scope) {
      let q = threads().select('id, scope_kind, client_id, session_id, title, updated_at');
      if (scope) {
        const c = scopeColumns(scope);
        q = q.eq('scope_kind', c.scope_kind);
        if (c.session_id) q = q.eq('session_id', c.session_id);
        else if (c.client_id) q = q.eq('client_id', c.client_id);
      }
      const { data, error } = await q.order('updated_at', { ascending: false }).limit(1);
      return error || !data?.length ? null : (data[0] as ThreadRow);
    },
    async readMessages(threadId) {
      const { data, error } = await client
        .from('ask_messages')
        .select('thread_id, position, role, body')
        .eq('thread_id', threadId)
        .in('role', ['user', 'vaxo'])
        .order('position', { ascending: true });
      return error ? null : ((data ?? []) as MessageRow[]);
    },
    async deleteMessages(threadId) {
      const { error } = await client.from('ask_messages').delete().eq('thread_id', threadId);
      return !error;
    },
    async deleteThread(threadId) {
      const { error, count } = await threads().delete({ count: 'exact' }).eq('id', threadId);
      return error ? null : (count ?? 0);
    },
    async listThreads() {
      const { data, error } = await threads()
        .select('id, scope_kind, client_id, session_id, title, updated_at')
        .order('updated_at', { ascending: false })
        .limit(30);
      return error ? null : ((data ?? []) as ThreadRow[]);
    },
  };
}
