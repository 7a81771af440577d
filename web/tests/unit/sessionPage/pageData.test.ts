import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderHook } from '@testing-library/react';
import { usePageData } from '@/features/sessionPage/lib/usePageData';
import type { SupabaseClient } from '@supabase/supabase-js';
import { SEEDED_SESSION_ID } from '../../../fakes/cloud/sessionSeed.mjs';
import {
  cachedSessionPage,
  clearSessionPageDataCaches,
  fetchSessionPageData,
  isSessionPageDataFresh,
  reconcileSessionPageData,
  sessionOrdinal,
  setSessionPageDataCache,
} from '@/features/sessionPage/api/pageData';
import type { SessionPageData } from '@/features/sessionPage/api/types';
import { serveFakeCloud, signedInClient, type FakeCloud } from '../helpers';

let cloud: FakeCloud;
serveFakeCloud((c) => {
  cloud = c;
});

/** A signed-in client whose requests are counted in waves: a wave starts with the first request
 * issued after some answer came back. */
async function counted(email?: string) {
  const log: { url: string; wave: number }[] = [];
  let wave = 0;
  let answeredSinceWave = true;
  const fetcher: typeof fetch = async (input, init) => {
    if (answeredSinceWave) {
      wave += 1;
      answeredSinceWave = false;
    }
    log.push({ url: String(input), wave });
    const r = await fetch(input, init);
    answeredSinceWave = true;
    return r;
  };
  const { client, userId } = await signedInClient(cloud, { auth: { storageKey: `page-data-${Math.random()}` }, global: { fetch: fetcher } }, email);
  log.length = 0;
  wave = 0;
  answeredSinceWave = true;
  return { client, userId, log, waves: () => wave };
}

async function load(client: SupabaseClient, id = SEEDED_SESSION_ID) {
  const r = await fetchSessionPageData(client, id);
  if (r.status !== 'ready') throw new Error(`not ready: ${r.status}`);
  return r.data;
}

beforeEach(() => {
  clearSessionPageDataCaches();
  localStorage.clear();
});

describe('session page data', () => {
  it('loads a seeded session in exactly two waves', async () => {
    const c = await counted();
    const data = await load(c.client);
    expect(c.waves()).toBe(2);
    expect(c.log.filter((l) => l.wave === 1).map((l) => new URL(l.url).pathname).sort()).toEqual(['/rest/v1/clients', '/rest/v1/sessions', '/rest/v1/therapist_profiles']);
    expect(data.session.id).toBe(SEEDED_SESSION_ID);
    expect(data.client.display_name).toBe('Anna K.');
    expect(data.notePoints.length).toBeGreaterThan(3);
    expect(data.transcript?.body).toBe('');
    expect(data.audioUrl).toMatch(/\/object\/sign\/audio\//);
    expect(data.summaryLayout.catalog?.blocks.some((b) => b.block_key === 'risk')).toBe(true);
    expect(data.note?.body).toBe('');
  });

  it('a note without points reads its body in a third step; blank segments read the transcript body once', async () => {
    const c = await counted();
    const uid = c.userId;
    const sid = 'session-no-points';
    cloud.tables.seed('sessions', uid, [{ id: sid, therapist_id: uid, client_id: 'client-1', status: 'ready', audio_bucket: 'other', audio_path: 'x' }]);
    cloud.tables.seed('notes', uid, [{ id: 'note-np', session_id: sid, body: 'Body text.', edited_body: null, created_at: '2026-01-01' }]);
    cloud.tables.seed('transcripts', uid, [{ id: 'tr-blank', session_id: sid, segments: [{ text: ' ' }], body: 'Therapist: hi', created_at: '2026-01-01' }]);
    const first = await load(c.client, sid);
    expect(first.note?.body).toBe('Body text.');
    expect(first.transcript?.body).toBe('Therapist: hi');
    expect(first.audioUrl).toBeNull();
    c.log.length = 0;
    await load(c.client, sid);
    expect(c.log.filter((l) => l.url.includes('/transcripts') && l.url.includes('select=body')).length).toBe(0);
  });

  it('a session of an archived client opens; the client is not in the sidebar list', async () => {
    const c = await counted();
    const uid = c.userId;
    cloud.tables.seed('clients', uid, [{ id: 'client-arch', therapist_id: uid, display_name: 'Old Client', archived_at: '2026-01-01' }]);
    cloud.tables.seed('sessions', uid, [{ id: 'session-arch', therapist_id: uid, client_id: 'client-arch', status: 'ready' }]);
    const data = await load(c.client, 'session-arch');
    expect(data.client.display_name).toBe('Old Client');
    expect(data.activeClients.some((x) => x.id === 'client-arch')).toBe(false);
  });

  it('answers missing for another therapist’s session and for an unknown id', async () => {
    const c = await counted();
    cloud.tables.seed('sessions', 'someone-else', [{ id: 'foreign', therapist_id: 'someone-else', client_id: 'client-1', status: 'ready' }]);
    expect((await fetchSessionPageData(c.client, 'foreign')).status).toBe('missing');
    expect((await fetchSessionPageData(c.client, 'nope')).status).toBe('missing');
  });

  it('reconciling an unchanged reload gives back the same object; a changed point only replaces that point', async () => {
    const c = await counted();
    const a = await load(c.client);
    const b = await load(c.client);
    expect(b).not.toBe(a);
    expect(reconcileSessionPageData(a, b)).toBe(a);
    const changed: SessionPageData = { ...b, notePoints: b.notePoints.map((p, i) => (i === 1 ? { ...p, text: 'changed' } : { ...p })) };
    const r = reconcileSessionPageData(a, changed);
    expect(r).not.toBe(a);
    expect(r.session).toBe(a.session);
    expect(r.notePoints[0]).toBe(a.notePoints[0]);
    expect(r.notePoints[1].text).toBe('changed');
  });

  it('the cache is per user and fresh for 15 s', async () => {
    const c = await counted();
    const data = await load(c.client);
    let now = 1_000_000;
    setSessionPageDataCache(c.userId, SEEDED_SESSION_ID, data, () => now);
    expect(isSessionPageDataFresh(c.userId, SEEDED_SESSION_ID, () => now + 14_000)).toBe(true);
    expect(isSessionPageDataFresh(c.userId, SEEDED_SESSION_ID, () => now + 15_000)).toBe(false);
    expect(cachedSessionPage('another-user', SEEDED_SESSION_ID)).toBeNull();
    expect(cachedSessionPage(c.userId, SEEDED_SESSION_ID)).toBe(data);
    now = 0;
  });
});

describe('the page’s copy of the data', () => {
  it('a session reopened within 15 s is shown from memory without a request', async () => {
    const c = await counted();
    const first = renderHook(() => usePageData(c.client, SEEDED_SESSION_ID));
    await vi.waitFor(() => expect(first.result.current.state.kind).toBe('ready'), { timeout: 10_000 });
    expect(c.waves()).toBe(2);
    first.unmount();
    c.log.length = 0;
    const second = renderHook(() => usePageData(c.client, SEEDED_SESSION_ID));
    await vi.waitFor(() => expect(second.result.current.state.kind).toBe('ready'), { timeout: 10_000 });
    await new Promise((r) => setTimeout(r, 300));
    expect(c.log).toEqual([]);
    second.unmount();
  });

  it('an unknown session ends as missing; no id yet keeps the page loading', async () => {
    const c = await counted();
    const missing = renderHook(() => usePageData(c.client, 'no-such-session'));
    await vi.waitFor(() => expect(missing.result.current.state.kind).toBe('missing'), { timeout: 10_000 });
    missing.unmount();
    const waiting = renderHook(() => usePageData(c.client, undefined));
    await new Promise((r) => setTimeout(r, 200));
    expect(waiting.result.current.state.kind).toBe('loading');
    waiting.unmount();
    expect(renderHook(() => usePageData(null, 'x')).result.current.state.kind).toBe('setup_required');
  });
});

describe('the Verlauf session number', () => {
  it('counts the client’s sessions up to this one, same-day ones by creation time', async () => {
    const c = await counted();
    const uid = c.userId;
    cloud.tables.seed('sessions', uid, [
      { id: 'ord-a', therapist_id: uid, client_id: 'client-ord', session_date: '2026-01-05', created_at: '2026-01-05T09:00:00Z' },
      { id: 'ord-b', therapist_id: uid, client_id: 'client-ord', session_date: '2026-01-12', created_at: '2026-01-12T09:00:00Z' },
      { id: 'ord-c', therapist_id: uid, client_id: 'client-ord', session_date: '2026-01-12', created_at: '2026-01-12T15:00:00Z' },
      { id: 'ord-d', therapist_id: uid, client_id: 'client-ord', session_date: '2026-02-01', created_at: '2026-01-01T09:00:00Z' },
    ]);
    const at = (id: string) => cloud.tables.table('sessions').find((r: { id: string }) => r.id === id);
    expect(await sessionOrdinal(c.client, at('ord-a'))).toBe(1);
    expect(await sessionOrdinal(c.client, at('ord-b'))).toBe(2);
    expect(await sessionOrdinal(c.client, at('ord-c'))).toBe(3);
    expect(await sessionOrdinal(c.client, at('ord-d'))).toBe(4);
  });
});
