// The main window answers the widget's and the chat window's requests for a client's last-session recap.
import type { SupabaseClient } from '@supabase/supabase-js';
import { emit, listen } from '@/desktop';
import { latestReadySessionQuery } from './notePoints';

export interface RecapPoint {
  id: string;
  text: string;
  blockKey: 'nextPlan' | 'agreements';
  doneAt: string | null;
  segmentIds: string[];
}
export interface ClientRecap {
  sessionId: string;
  sessionDate: string;
  processingDate: string | null;
  demo: boolean;
  points: RecapPoint[];
}
export interface WidgetRecapSummary {
  sessionId: string;
  date: string;
  processingDate: string | null;
  plan: number;
  agreed: number;
}

const GROUP_PROGRAMME = 'group_goal_100';
const PROCESSING = ['uploading', 'ready_for_transcription', 'transcribing'];

/** The client's latest finished note with its plan and agreement points; null when there is none. */
export async function readClientRecap(sb: SupabaseClient, clientId: string): Promise<ClientRecap | null> {
  const [client, ready, latest] = await Promise.all([
    sb.from('clients').select('is_demo, methodology_id, method_override').eq('id', clientId).maybeSingle(),
    latestReadySessionQuery(sb, clientId, 'id, session_date'),
    sb.from('sessions').select('id, session_date, status, note_status').eq('client_id', clientId).order('session_date', { ascending: false }).order('created_at', { ascending: false }).limit(1).maybeSingle(),
  ]);
  if (client.error || ready.error || latest.error || !client.data || !ready.data) return null;
  const c = client.data as { is_demo?: boolean; methodology_id?: string | null; method_override?: string | null };
  if (c.method_override === GROUP_PROGRAMME) return null;
  if (c.methodology_id) {
    const m = await sb.from('methodologies').select('slug').eq('id', c.methodology_id).maybeSingle();
    if (!m.error && (m.data as { slug?: string } | null)?.slug === GROUP_PROGRAMME) return null;
  }
  const r = ready.data as unknown as { id: string; session_date: string };
  const l = latest.data as { id: string; session_date: string; status: string; note_status: string | null } | null;
  const processing = !!l && l.id !== r.id && (PROCESSING.includes(l.status) || (l.status === 'ready' && l.note_status === 'generating'));
  const pts = await sb
    .from('note_points_live')
    .select('id, text, block_key, done_at, transcript_segment_ids, created_at')
    .eq('session_id', r.id)
    .in('block_key', ['nextPlan', 'agreements'])
    .order('created_at', { ascending: true });
  if (pts.error) return null;
  const rows = (pts.data ?? []) as Array<{ id: string; text: string | null; block_key: string; done_at: string | null; transcript_segment_ids: string[] | null }>;
  const points = rows
    .filter((p) => (p.text ?? '').trim() !== '')
    .map((p) => ({ id: p.id, text: (p.text ?? '').trim(), blockKey: p.block_key as RecapPoint['blockKey'], doneAt: p.done_at, segmentIds: p.transcript_segment_ids ?? [] }));
  points.sort((a, b) => (a.blockKey === b.blockKey ? 0 : a.blockKey === 'nextPlan' ? -1 : 1));
  return { sessionId: r.id, sessionDate: r.session_date, processingDate: processing && l ? l.session_date : null, demo: c.is_demo === true, points };
}

export function summarize(r: ClientRecap | null): WidgetRecapSummary | null {
  if (!r) return null;
  const open = (k: RecapPoint['blockKey']) => r.points.filter((p) => p.blockKey === k && !p.doneAt).length;
  return { sessionId: r.sessionId, date: r.sessionDate, processingDate: r.processingDate, plan: open('nextPlan'), agreed: open('agreements') };
}

export interface RecapDeps {
  read: (clientId: string) => Promise<ClientRecap | null>;
  /** Both widget recap flags on. */
  recapOn: () => boolean;
  /** The assistant's nudges (suggestions) setting. */
  hints: () => boolean;
}

export class RecapResponder {
  private kept = new Map<string, ClientRecap | null>();

  constructor(private readonly deps: RecapDeps) {}

  start(): () => void {
    const a = listen<unknown>('vantor-vaxo-widget-recap-request', (p) => void this.answerWidget(p));
    const b = listen<unknown>('vantor-vaxo-chat-recap-request', (p) => void this.answerChat(p));
    return () => {
      a();
      b();
    };
  }

  private read(clientId: string): Promise<ClientRecap | null> {
    return this.deps.read(clientId).catch(() => null);
  }

  async answerWidget(p: unknown): Promise<void> {
    const clientId = clientIdOf(p);
    if (!clientId) return;
    let summary: WidgetRecapSummary | null = null;
    if (this.deps.recapOn()) {
      const recap = await this.read(clientId);
      this.kept.set(clientId, recap);
      summary = summarize(recap);
    }
    await emit('vantor-vaxo-widget-recap', { clientId, summary, hints: this.deps.hints() });
  }

  async answerChat(p: unknown): Promise<void> {
    const clientId = clientIdOf(p);
    if (!clientId) return;
    let recap: ClientRecap | null;
    if (this.deps.recapOn() && this.kept.has(clientId)) {
      recap = this.kept.get(clientId) ?? null;
      this.kept.delete(clientId);
    } else recap = await this.read(clientId);
    await emit('vantor-vaxo-chat-recap', { clientId, recap });
  }
}

function clientIdOf(p: unknown): string | null {
  const o = p && typeof p === 'object' ? (p as Record<string, unknown>) : null;
  return o && typeof o.clientId === 'string' && o.clientId !== '' ? o.clientId : null;
}
