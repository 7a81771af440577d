// The small client-level note data the assistant and the pages read and change: plan points, session
// notes, a note's blocks, transcript excerpts, the next session's preparation.
import type { SupabaseClient } from '@supabase/supabase-js';
import { latestReadySessionQuery, NOTE_POINTS_CHANGED } from '@/features/quickStart';
import { removePlanPoint } from '../skills/planPoints';

export const PLAN_BLOCKS = ['nextPlan', 'agreements'] as const;
export const SESSION_DATA_DROPPED = 'vantor:session-data-dropped';

export interface LivePoint {
  id: string;
  text: string;
  blockKey: string;
  doneAt: string | null;
  segmentIds: string[];
}

function announce(sessionId: string): void {
  try {
    window.dispatchEvent(new CustomEvent(NOTE_POINTS_CHANGED, { detail: { sessionId } }));
    window.dispatchEvent(new CustomEvent(SESSION_DATA_DROPPED, { detail: { sessionId } }));
  } catch {
    /* no window */
  }
}

async function userId(sb: SupabaseClient): Promise<string | null> {
  return (await sb.auth.getSession()).data.session?.user.id ?? null;
}

export async function latestReadySession(sb: SupabaseClient, clientId: string): Promise<{ id: string; sessionDate: string | null } | null> {
  const r = await latestReadySessionQuery(sb, clientId, 'id, session_date');
  const row = r.data as unknown as { id?: string; session_date?: string | null } | null;
  return r.error || !row?.id ? null : { id: row.id, sessionDate: row.session_date ?? null };
}

/** The live plan and agreement points of the client's latest finished note. */
export async function planPoints(sb: SupabaseClient, clientId: string, includeDone = false): Promise<LivePoint[]> {
  const session = await latestReadySession(sb, clientId);
  if (!session) return [];
  let q = sb
    .from('note_points_live')
    .select('id, text, block_key, done_at, transcript_segment_ids, created_at')
    .eq('session_id', session.id)
    .in('block_key', [...PLAN_BLOCKS]);
  if (!includeDone) q = q.is('done_at', null);
  const { data, error } = await q.order('created_at', { ascending: true });
  if (error || !Array.isArray(data)) return [];
  return (data as Array<Record<string, unknown>>)
    .filter((p) => typeof p.text === 'string' && p.text.trim() !== '')
    .map((p) => ({
      id: String(p.id),
      text: String(p.text).trim(),
      blockKey: String(p.block_key),
      doneAt: (p.done_at as string | null) ?? null,
      segmentIds: Array.isArray(p.transcript_segment_ids) ? (p.transcript_segment_ids as string[]) : [],
    }));
}

export async function setPointDone(sb: SupabaseClient, pointId: string, done: boolean, now: () => number = Date.now): Promise<boolean> {
  const { data, error } = await sb
    .from('note_points')
    .update({ done_at: done ? new Date(now()).toISOString() : null })
    .eq('id', pointId)
    .is('deleted_at', null)
    .select('id');
  return !error && Array.isArray(data) && data.length > 0;
}

export async function editPoint(sb: SupabaseClient, pointId: string, text: string): Promise<boolean> {
  const t = text.trim();
  if (t === '') return false;
  const { data, error } = await sb
    .from('note_points')
    .update({ text: t, source: 'manual', nli_status: null, nli_min_score: null })
    .eq('id', pointId)
    .select('id');
  return !error && Array.isArray(data) && data.length > 0;
}

export const removePoint = removePlanPoint;

export async function addSessionNote(sb: SupabaseClient, sessionId: string, text: string): Promise<{ status: 'added'; pointId: string } | { status: 'failed' }> {
  const t = text.trim();
  const uid = await userId(sb);
  if (t === '' || !uid) return { status: 'failed' };
  const count = await sb.from('session_notes').select('id').eq('session_id', sessionId);
  if (count.error) return { status: 'failed' };
  const position = Array.isArray(count.data) ? count.data.length : 0;
  const { data, error } = await sb
    .from('session_notes')
    .insert({ therapist_id: uid, session_id: sessionId, text: t, position, source: 'manual' })
    .select('id')
    .single();
  if (error || !data) return { status: 'failed' };
  announce(sessionId);
  return { status: 'added', pointId: (data as { id: string }).id };
}

export async function removeSessionNote(sb: SupabaseClient, sessionId: string, id: string): Promise<boolean> {
  const uid = await userId(sb);
  if (!uid) return false;
  const { data, error } = await sb.from('session_notes').delete().eq('id', id).eq('session_id', sessionId).eq('therapist_id', uid).select('id');
  const ok = !error && Array.isArray(data) && data.length > 0;
  if (ok) announce(sessionId);
  return ok;
}

export interface NoteBlock {
  key: string;
  title: string;
  points: Array<{ id: string; text: string }>;
}

/** Block headings from the note's block set: plain keys, or {key, title}. */
export function blockHeadings(blockSet: unknown): Array<{ key: string; title: string }> {
  if (!Array.isArray(blockSet)) return [];
  const out: Array<{ key: string; title: string }> = [];
  for (const b of blockSet) {
    if (typeof b === 'string' && b) out.push({ key: b, title: b });
    else if (b && typeof b === 'object') {
      const o = b as { key?: unknown; title?: unknown; heading?: unknown };
      if (typeof o.key === 'string' && o.key) out.push({ key: o.key, title: typeof o.title === 'string' ? o.title : typeof o.heading === 'string' ? o.heading : o.key });
    }
  }
  return out;
}

/** Blocks in heading order, then blocks without a heading; empty blocks dropped. */
export function groupBlocks(headings: Array<{ key: string; title: string }>, points: Array<{ id: string; text: string; block_key: string }>): NoteBlock[] {
  const byKey = new Map<string, Array<{ id: string; text: string }>>();
  for (const p of points) {
    const list = byKey.get(p.block_key) ?? [];
    list.push({ id: p.id, text: p.text });
    byKey.set(p.block_key, list);
  }
  const out: NoteBlock[] = [];
  for (const h of headings) {
    const pts = byKey.get(h.key);
    if (pts?.length) out.push({ key: h.key, title: h.title, points: pts });
    byKey.delete(h.key);
  }
  for (const [key, pts] of byKey) if (pts.length) out.push({ key, title: key, points: pts });
  return out;
}

export async function noteBlocks(sb: SupabaseClient, sessionId: string): Promise<{ sessionDate: string | null; blocks: NoteBlock[] } | null> {
  const [session, note, points] = await Promise.all([
    sb.from('sessions').select('session_date').eq('id', sessionId).maybeSingle(),
    sb.from('notes').select('block_set').eq('session_id', sessionId).order('generated_at', { ascending: false }).limit(1).maybeSingle(),
    sb.from('note_points_live').select('id, text, block_key, created_at').eq('session_id', sessionId).order('created_at', { ascending: true }),
  ]);
  if (session.error || note.error || points.error) return null;
  const headings = blockHeadings((note.data as { block_set?: unknown } | null)?.block_set);
  const rows = ((points.data ?? []) as Array<{ id: string; text: string | null; block_key: string }>).filter((p) => (p.text ?? '').trim() !== '');
  return {
    sessionDate: (session.data as { session_date?: string | null } | null)?.session_date ?? null,
    blocks: groupBlocks(headings, rows.map((p) => ({ id: p.id, text: (p.text ?? '').trim(), block_key: p.block_key }))),
  };
}

export interface Excerpt {
  id: string;
  text: string;
  sessionId: string;
  speakerRole: 'therapist' | 'client' | null;
  startSeconds: number | null;
}

export function speakerRole(segment: Record<string, unknown>): 'therapist' | 'client' | null {
  const v = [segment.speaker, segment.speaker_label, segment.role].map((x) => (typeof x === 'string' ? x.toLowerCase() : '')).join(' ');
  if (v.includes('therapist') || v.includes('терап')) return 'therapist';
  if (v.includes('client') || v.includes('клиент')) return 'client';
  return null;
}

export async function transcriptExcerpts(sb: SupabaseClient, clientId: string, segmentIds: string[]): Promise<Map<string, Excerpt>> {
  const out = new Map<string, Excerpt>();
  if (segmentIds.length === 0) return out;
  const session = await latestReadySession(sb, clientId);
  if (!session) return out;
  const { data, error } = await sb
    .from('transcripts')
    .select('segments, created_at')
    .eq('session_id', session.id)
    .order('created_at', { ascending: false })
    .limit(1)
    .maybeSingle();
  const segments = (data as { segments?: unknown } | null)?.segments;
  if (error || !Array.isArray(segments)) return out;
  const wanted = new Set(segmentIds);
  segments.forEach((raw, index) => {
    if (!raw || typeof raw !== 'object') return;
    const s = raw as Record<string, unknown>;
    const id = typeof s.id === 'string' && s.id ? s.id : `segment-${index}`;
    if (!wanted.has(id)) return;
    const start = [s.start, s.start_seconds, s.start_time].find((x) => typeof x === 'number' && Number.isFinite(x)) as number | undefined;
    out.set(id, { id, text: typeof s.text === 'string' ? s.text : '', sessionId: session.id, speakerRole: speakerRole(s), startSeconds: start ?? null });
  });
  return out;
}

export interface NextSessionPrep {
  sessionNumber: number;
  plan: LivePoint[];
  methodologies: Array<{ id: string; slug: string; name?: string | null }>;
  defaultMethodologyId: string | null;
}

export async function nextSessionPreparation(sb: SupabaseClient, clientId: string): Promise<NextSessionPrep | null> {
  const uid = await userId(sb);
  const [count, client, all, mine, profile] = await Promise.all([
    sb.from('sessions').select('id').eq('client_id', clientId),
    sb.from('clients').select('methodology_id, method_override').eq('id', clientId).maybeSingle(),
    sb.from('methodologies').select('id, slug, name').order('sort_order', { ascending: true }),
    uid ? sb.from('user_methodologies').select('methodology_id').eq('user_id', uid) : Promise.resolve({ data: [], error: null }),
    uid ? sb.from('therapist_profiles').select('default_method').eq('id', uid).maybeSingle() : Promise.resolve({ data: null, error: null }),
  ]);
  if (count.error || client.error || all.error) return null;
  const catalogue = (all.data ?? []) as Array<{ id: string; slug: string; name?: string | null }>;
  const chosen = new Set(((mine.data ?? []) as Array<{ methodology_id: string }>).map((r) => r.methodology_id));
  const methodologies = chosen.size === 0 ? catalogue : catalogue.filter((m) => chosen.has(m.id));
  const c = (client.data ?? {}) as { methodology_id?: string | null; method_override?: string | null };
  const def = ((profile.data ?? {}) as { default_method?: string | null }).default_method ?? null;
  const bySlug = (slug: string | null | undefined) => (slug ? methodologies.find((m) => m.slug === slug)?.id ?? null : null);
  const candidates = [c.methodology_id ?? null, bySlug(c.method_override), bySlug(def) ?? (def && methodologies.some((m) => m.id === def) ? def : null)];
  const defaultMethodologyId = candidates.find((id) => id !== null && methodologies.some((m) => m.id === id)) ?? null;
  return {
    sessionNumber: (Array.isArray(count.data) ? count.data.length : 0) + 1,
    plan: await planPoints(sb, clientId, false),
    methodologies,
    defaultMethodologyId,
  };
}
