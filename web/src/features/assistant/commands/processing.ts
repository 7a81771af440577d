// "Is my session ready?": the latest session's state, with a button to open it.
import type { Intent } from '../grammar/intents';
import { dayLongMonth } from './dates';
import { failureResult } from './results';
import { resolveClient } from './resolveClient';
import type { Action, CommandContext, OperationResult } from './types';

type Target = { kind: 'session'; sessionId: string } | { kind: 'client'; clientId: string; name: string } | { kind: 'any' };
type State = 'uploading' | 'transcribing' | 'analyzing' | 'error' | 'ready';

interface Row {
  id: string;
  client_id: string | null;
  session_date: string | null;
  created_at: string | null;
  status: string | null;
  note_status: string | null;
}

export function processingState(status: string | null, noteStatus: string | null): State {
  if (status === 'uploading') return 'uploading';
  if (status === 'ready_for_transcription' || status === 'transcribing') return 'transcribing';
  if (status === 'failed' || status === 'failed_terminal') return 'error';
  if (noteStatus === 'generating') return 'analyzing';
  if (noteStatus === 'failed') return 'error';
  return 'ready';
}

export async function processingLookup(target: Target, ctx: CommandContext): Promise<OperationResult> {
  const t = ctx.strings.processing;
  if (!ctx.cloud) return failureResult(ctx);
  let q = ctx.cloud.from('sessions').select('id, client_id, session_date, created_at, status, note_status');
  if (target.kind === 'session') q = q.eq('id', target.sessionId);
  else {
    if (target.kind === 'client') q = q.eq('client_id', target.clientId);
    q = q.order('created_at', { ascending: false });
  }
  const { data, error } = await q.limit(1);
  if (error) return failureResult(ctx);
  const row = (Array.isArray(data) ? data[0] : null) as Row | null | undefined;
  if (!row) return { ok: true, text: target.kind === 'client' ? t.noSessionsFor(target.name) : t.noSessions };
  const date = dayLongMonth(row.session_date ?? row.created_at, ctx.locale);
  const head = target.kind === 'session' ? t.thisSession : target.kind === 'client' ? t.latestWith(target.name, date) : t.latest(date);
  const text = `${head}. ${t[processingState(row.status, row.note_status)]}`;
  const pageOpen = ctx.sessionPage !== null && ctx.sessionPage.sessionId === row.id;
  if (pageOpen) return { ok: true, text };
  return { ok: true, text, next: { label: t.openSession, run: () => ctx.app.openSession(row.id) } };
}

export function processingAction(intent: Extract<Intent, { kind: 'app'; intent: 'processing' }>, ctx: CommandContext): Action | null {
  let target: Target;
  const scope = ctx.scope;
  if (intent.client !== null) {
    const r = resolveClient({ phrase: intent.client }, ctx, 'any', 'app.processing');
    if (!('client' in r)) return r.match.id.endsWith('.ambiguous') ? r.match : null;
    target = { kind: 'client', clientId: r.client.id, name: r.client.name };
  } else if (scope?.kind === 'session') target = { kind: 'session', sessionId: scope.sessionId };
  else if (scope?.kind === 'client') {
    const c = ctx.clients.find((x) => x.id === scope.clientId);
    target = { kind: 'client', clientId: scope.clientId, name: c?.name ?? scope.clientName };
  } else target = { kind: 'any' };
  return { id: 'app.processing', safety: 'instant', title: ctx.strings.processing.checking, run: () => processingLookup(target, ctx) };
}
