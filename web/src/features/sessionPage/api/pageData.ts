// Everything the session page shows, read in two parallel waves, with a small per-user cache.
import type { SupabaseClient } from '@supabase/supabase-js';
import { signAvatars } from '@/features/clients';
import { hasUsableSegments } from '../lib/turns';
import { loadSummaryLayout, resetSummaryLayoutCaches, invalidateStoredLayoutForClient } from './summaryLayout';
import {
  CLIENT_COLUMNS,
  NOTE_COLUMNS,
  SESSION_COLUMNS,
  TRANSCRIPT_COLUMNS,
  type ClientRow,
  type MethodologyRow,
  type NotePointRow,
  type NoteRow,
  type SessionNoteRow,
  type SessionPageData,
  type SessionPageResult,
  type SessionRow,
  type SidebarClient,
  type TranscriptRow,
} from './types';

const PAGE_CACHE_SIZE = 10;
const FRESH_MS = 15_000;
const SIGN_SECONDS = 3600;
const AUDIO_REUSE_MS = 5 * 60_000;
const THERAPIST_REUSE_MS = 15 * 60_000;

/** Least recently used first; a hit moves an entry to the end. */
class Lru<V> {
  private map = new Map<string, V>();
  constructor(private limit: number) {}
  get(k: string): V | undefined {
    const v = this.map.get(k);
    if (v !== undefined) {
      this.map.delete(k);
      this.map.set(k, v);
    }
    return v;
  }
  peek(k: string): V | undefined {
    return this.map.get(k);
  }
  set(k: string, v: V): void {
    this.map.delete(k);
    this.map.set(k, v);
    while (this.map.size > this.limit) this.map.delete(this.map.keys().next().value as string);
  }
  delete(k: string): void {
    this.map.delete(k);
  }
  clear(): void {
    this.map.clear();
  }
  entries(): [string, V][] {
    return [...this.map.entries()];
  }
}

// Keyed "<user id>:<session id>": a second account signed in on this computer never sees the
// first one's sessions from memory.
const pages = new Lru<{ data: SessionPageData; at: number }>(PAGE_CACHE_SIZE);
const transcriptBodies = new Lru<string>(10);
const signedUrls = new Map<string, { url: string; expiresAt: number }>();
let methodologiesCopy: MethodologyRow[] | null = null;
const prefetching = new Set<string>();

const cacheKey = (userId: string, sessionId: string) => `${userId}:${sessionId}`;

export function cachedSessionPage(userId: string, sessionId: string): SessionPageData | null {
  return pages.get(cacheKey(userId, sessionId))?.data ?? null;
}
export function setSessionPageDataCache(userId: string, sessionId: string, data: SessionPageData, now: () => number = Date.now): void {
  pages.set(cacheKey(userId, sessionId), { data, at: now() });
}
export function deleteSessionPageDataCache(userId: string, sessionId: string): void {
  pages.delete(cacheKey(userId, sessionId));
}
export function isSessionPageDataFresh(userId: string, sessionId: string, now: () => number = Date.now): boolean {
  const e = pages.peek(cacheKey(userId, sessionId));
  return !!e && now() - e.at < FRESH_MS;
}
/** Evicts every cached page of a client (its layout changed). */
export function invalidateSessionLayoutForClient(clientId: string): void {
  invalidateStoredLayoutForClient(clientId);
  for (const [k, v] of pages.entries()) if (v.data.client.id === clientId) pages.delete(k);
}
/** At sign-out: nothing of the account stays in memory. */
export function clearSessionPageDataCaches(): void {
  pages.clear();
  transcriptBodies.clear();
  signedUrls.clear();
  methodologiesCopy = null;
  prefetching.clear();
  resetSummaryLayoutCaches();
}
/** Applies a change to every cached page (a saved layout, for one). */
export function updateCachedPages(change: (data: SessionPageData) => SessionPageData): void {
  for (const [k, v] of pages.entries()) pages.set(k, { data: change(v.data), at: v.at });
}

async function signOnce(client: SupabaseClient, bucket: string, path: string, reuseMs: number, bypass = false, now: () => number = Date.now): Promise<string | null> {
  const key = `${bucket}/${path}`;
  const hit = signedUrls.get(key);
  if (!bypass && hit && hit.expiresAt - now() > reuseMs) return hit.url;
  try {
    const { data, error } = await client.storage.from(bucket).createSignedUrl(path, SIGN_SECONDS);
    if (error || !data?.signedUrl) return null;
    signedUrls.set(key, { url: data.signedUrl, expiresAt: now() + SIGN_SECONDS * 1000 });
    return data.signedUrl;
  } catch {
    return null;
  }
}

export function sessionHasAudio(s: Pick<SessionRow, 'audio_bucket' | 'audio_path' | 'audio_deleted_at'>): boolean {
  return s.audio_bucket === 'audio' && !!s.audio_path && !s.audio_deleted_at;
}

function audioUrl(client: SupabaseClient, s: SessionRow): Promise<string | null> {
  return sessionHasAudio(s) ? signOnce(client, 'audio', s.audio_path as string, AUDIO_REUSE_MS) : Promise.resolve(null);
}

/** A fresh signed URL for the audio, past the cache (the old one failed to play). */
export function refreshSessionAudioUrl(client: SupabaseClient, s: SessionRow): Promise<string | null> {
  return sessionHasAudio(s) ? signOnce(client, 'audio', s.audio_path as string, AUDIO_REUSE_MS, true) : Promise.resolve(null);
}

const logged = (label: string, error: { code?: string; message?: string } | null) => {
  if (error) console.warn(label, error.code || error.message || 'unknown');
};

type Signal = AbortSignal;

async function readNote(client: SupabaseClient, sessionId: string, signal: Signal): Promise<NoteRow | null> {
  const { data, error } = await client.from('notes').select(NOTE_COLUMNS).eq('session_id', sessionId).order('created_at', { ascending: false }).limit(1).abortSignal(signal);
  logged('session_note_lookup_failed', error);
  const row = ((data as unknown[] | null)?.[0] ?? null) as Record<string, unknown> | null;
  return row ? ({ ...row, body: '', edited_body: '' } as NoteRow) : null;
}

export async function loadSessionNotePoints(client: SupabaseClient, sessionId: string, signal?: Signal): Promise<NotePointRow[] | null> {
  let q = client.from('note_points_live').select('*').eq('session_id', sessionId).order('created_at', { ascending: true }).limit(1000);
  if (signal) q = q.abortSignal(signal);
  const { data, error } = await q;
  logged('session_note_points_lookup_failed', error);
  return error ? null : ((data ?? []) as NotePointRow[]);
}

export async function loadSessionNotePointVerdicts(client: SupabaseClient, sessionId: string): Promise<Pick<NotePointRow, 'id' | 'nli_status' | 'nli_min_score'>[] | null> {
  const { data, error } = await client.from('note_points_live').select('id, nli_status, nli_min_score').eq('session_id', sessionId).limit(1000);
  logged('session_note_point_verdicts_lookup_failed', error);
  return error ? null : ((data ?? []) as Pick<NotePointRow, 'id' | 'nli_status' | 'nli_min_score'>[]);
}

export async function loadSessionNotes(client: SupabaseClient, sessionId: string, signal?: Signal): Promise<SessionNoteRow[]> {
  let q = client.from('session_notes').select('id, text, position, created_at').eq('session_id', sessionId).order('position', { ascending: true }).order('created_at', { ascending: true });
  if (signal) q = q.abortSignal(signal);
  const { data, error } = await q;
  logged('session_notes_lookup_failed', error);
  return (data ?? []) as SessionNoteRow[];
}

async function readTranscript(client: SupabaseClient, sessionId: string, signal: Signal): Promise<TranscriptRow | null> {
  const { data, error } = await client.from('transcripts').select(TRANSCRIPT_COLUMNS).eq('session_id', sessionId).order('created_at', { ascending: false }).limit(1).abortSignal(signal);
  logged('session_transcript_lookup_failed', error);
  const row = ((data as unknown[] | null)?.[0] ?? null) as TranscriptRow | null;
  if (!row) return null;
  if (hasUsableSegments(row.segments)) return { ...row, body: '' } as TranscriptRow;
  const cached = transcriptBodies.get(row.id);
  if (cached !== undefined) return { ...row, body: cached } as TranscriptRow;
  const b = await client.from('transcripts').select('body').eq('id', row.id).abortSignal(signal).maybeSingle();
  logged('session_transcript_body_lookup_failed', b.error);
  const body = typeof (b.data as { body?: unknown } | null)?.body === 'string' ? ((b.data as { body: string }).body) : '';
  if (!b.error) transcriptBodies.set(row.id, body);
  return { ...row, body } as TranscriptRow;
}

async function readMethodologies(client: SupabaseClient, signal: Signal): Promise<MethodologyRow[]> {
  if (methodologiesCopy) return methodologiesCopy;
  const { data, error } = await client.from('methodologies').select('*').order('sort_order', { ascending: true }).abortSignal(signal);
  if (error) return [];
  methodologiesCopy = (data ?? []) as MethodologyRow[];
  return methodologiesCopy;
}

export async function loadTherapistMethodologies(client: SupabaseClient, userId: string, signal?: Signal): Promise<string[]> {
  let q = client.from('user_methodologies').select('methodology_id').eq('user_id', userId);
  if (signal) q = q.abortSignal(signal);
  const { data } = await q;
  return ((data ?? []) as { methodology_id: string }[]).map((r) => r.methodology_id);
}

export function clientRowToSidebarClient(row: ClientRow, urls: Map<string, string>): SidebarClient {
  return { id: row.id, avatarSrc: urls.get(row.id) ?? null, displayName: row.display_name ?? '', isDemo: !!row.is_demo };
}

const activeClientsQuery = (client: SupabaseClient) =>
  client.from('clients').select(CLIENT_COLUMNS).is('archived_at', null).order('client_order_position', { ascending: true, nullsFirst: false }).order('created_at', { ascending: true });

export async function loadSidebarClients(client: SupabaseClient): Promise<SidebarClient[]> {
  const { data, error } = await activeClientsQuery(client);
  if (error) return [];
  const rows = (data ?? []) as unknown as ClientRow[];
  const urls = await signAvatars(client, rows);
  return rows.map((r) => clientRowToSidebarClient(r, urls));
}

export async function fetchSessionPageData(client: SupabaseClient | null, sessionId: string, signal: Signal = new AbortController().signal): Promise<SessionPageResult & { userId?: string }> {
  if (!client) return { status: 'error' };
  const { data: auth, error: authError } = await client.auth.getSession();
  const userId = auth.session?.user.id;
  if (authError || !userId) return { status: 'auth_required' };
  try {
    // Wave 1: who is asking, the session, and the client list the sidebar shows anyway.
    const [profileRes, sessionRes, clientsRes] = await Promise.all([
      client.from('therapist_profiles').select('*').eq('id', userId).abortSignal(signal).maybeSingle(),
      client.from('sessions').select(SESSION_COLUMNS).eq('id', sessionId).eq('therapist_id', userId).abortSignal(signal).maybeSingle(),
      activeClientsQuery(client).abortSignal(signal),
    ]);
    if (profileRes.error || sessionRes.error || clientsRes.error) return { status: 'error' };
    if (!profileRes.data) return { status: 'profile_required' };
    if (!sessionRes.data) return { status: 'missing' };
    const session = sessionRes.data as unknown as SessionRow;
    const active = (clientsRes.data ?? []) as unknown as ClientRow[];
    let own = active.find((c) => c.id === session.client_id) ?? null;
    if (!own) {
      if (!session.client_id) return { status: 'missing' };
      const archived = await client.from('clients').select(CLIENT_COLUMNS).eq('id', session.client_id).eq('therapist_id', userId).abortSignal(signal).maybeSingle();
      if (archived.error) return { status: 'error' };
      if (!archived.data) return { status: 'missing' };
      own = archived.data as unknown as ClientRow;
    }
    const forAvatars = active.some((c) => c.id === own.id) ? active : [own, ...active];
    const profile = profileRes.data as Record<string, unknown> & { id: string };

    // Wave 2: everything else, at once.
    const [note, pointsRaw, sessionNotes, transcript, avatarUrls, therapistAvatarUrl, audio, summaryLayout, methodologies, userMethodologyIds] = await Promise.all([
      readNote(client, sessionId, signal),
      loadSessionNotePoints(client, sessionId, signal),
      loadSessionNotes(client, sessionId, signal),
      readTranscript(client, sessionId, signal),
      signAvatars(client, forAvatars),
      typeof profile.avatar_path === 'string' && profile.avatar_path ? signOnce(client, 'therapist-avatars', profile.avatar_path, THERAPIST_REUSE_MS) : Promise.resolve(null),
      audioUrl(client, session),
      loadSummaryLayout(client, userId, own.id, signal),
      readMethodologies(client, signal),
      loadTherapistMethodologies(client, userId, signal),
    ]);
    const notePoints = pointsRaw ?? [];
    if (note && notePoints.length === 0) {
      const b = await client.from('notes').select('body, edited_body').eq('id', note.id).abortSignal(signal).maybeSingle();
      logged('session_note_body_lookup_failed', b.error);
      const row = b.data as { body?: string | null; edited_body?: string | null } | null;
      if (row) {
        note.body = row.body ?? '';
        note.edited_body = row.edited_body ?? '';
      }
    }
    if (signal.aborted) return { status: 'error' };
    return {
      status: 'ready',
      userId,
      data: {
        session,
        client: { ...own, avatarUrl: avatarUrls.get(own.id) ?? null },
        profile,
        note,
        notePoints,
        sessionNotes,
        transcript,
        audioUrl: audio,
        summaryLayout,
        methodologies,
        userMethodologyIds,
        activeClients: active.filter((c) => !c.archived_at).map((c) => clientRowToSidebarClient(c, avatarUrls)),
        therapistAvatarUrl,
      },
    };
  } catch {
    return { status: 'error' };
  }
}

/** The session's number among its client's sessions: those dated earlier, or on the same day and made no later. */
export async function sessionOrdinal(client: SupabaseClient, s: Pick<SessionRow, 'id' | 'client_id' | 'session_date' | 'created_at'>): Promise<number | null> {
  if (!s.client_id) return null;
  const { data, error } = await client.from('sessions').select('id, session_date, created_at').eq('client_id', s.client_id).limit(1000);
  if (error) return null;
  const day = (v: string | null) => (v ?? '').slice(0, 10);
  const rows = (data ?? []) as Pick<SessionRow, 'id' | 'session_date' | 'created_at'>[];
  return rows.filter((r) => r.id === s.id || day(r.session_date) < day(s.session_date) || (day(r.session_date) === day(s.session_date) && (r.created_at ?? '') <= (s.created_at ?? ''))).length;
}

/** Loads and caches a session ahead of its opening; quiet on failure. */
export async function prefetchSessionPage(client: SupabaseClient | null, sessionId: string): Promise<void> {
  if (!client || prefetching.has(sessionId)) return;
  const uid = (await client.auth.getSession()).data.session?.user.id;
  if (!uid || pages.peek(cacheKey(uid, sessionId))) return;
  prefetching.add(sessionId);
  try {
    const r = await fetchSessionPageData(client, sessionId);
    if (r.status === 'ready' && r.userId) setSessionPageDataCache(r.userId, sessionId, r.data);
  } catch {
    /* a prefetch never reports */
  } finally {
    prefetching.delete(sessionId);
  }
}

// ---- structural sharing ----

export function deepEqual(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a)) {
    const bb = b as unknown[];
    return a.length === bb.length && a.every((v, i) => deepEqual(v, bb[i]));
  }
  const ka = Object.keys(a);
  const kb = Object.keys(b);
  return ka.length === kb.length && ka.every((k) => deepEqual((a as Record<string, unknown>)[k], (b as Record<string, unknown>)[k]));
}

const keep = <T,>(old: T, next: T): T => (deepEqual(old, next) ? old : next);

export function reconcileById<T extends { id: string }>(old: readonly T[], next: readonly T[]): T[] {
  const byId = new Map(old.map((r) => [r.id, r]));
  const out = next.map((r) => {
    const o = byId.get(r.id);
    return o && deepEqual(o, r) ? o : r;
  });
  return out.length === old.length && out.every((r, i) => r === old[i]) ? (old as T[]) : out;
}

export function reconcileSessionPageData(old: SessionPageData | null, next: SessionPageData): SessionPageData {
  if (!old || old.session.id !== next.session.id) return next;
  const profile = keep(old.profile, next.profile);
  const keptAudio =
    next.audioUrl ??
    (sessionHasAudio(next.session) && old.session.audio_bucket === next.session.audio_bucket && old.session.audio_path === next.session.audio_path ? old.audioUrl : null);
  const merged: SessionPageData = {
    session: keep(old.session, next.session),
    client: keep(old.client, next.client),
    profile,
    note: keep(old.note, next.note),
    notePoints: reconcileById(old.notePoints, next.notePoints),
    sessionNotes: reconcileById(old.sessionNotes, next.sessionNotes),
    transcript: keep(old.transcript, next.transcript),
    audioUrl: keptAudio,
    summaryLayout: keep(old.summaryLayout, next.summaryLayout),
    methodologies: keep(old.methodologies, next.methodologies),
    userMethodologyIds: keep(old.userMethodologyIds, next.userMethodologyIds),
    activeClients: reconcileById(old.activeClients, next.activeClients),
    therapistAvatarUrl: profile === old.profile ? (old.therapistAvatarUrl ?? next.therapistAvatarUrl) : next.therapistAvatarUrl,
  };
  const same = (Object.keys(merged) as (keyof SessionPageData)[]).every((k) => merged[k] === old[k]);
  return same ? old : merged;
}
