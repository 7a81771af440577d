// @vitest-environment node
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { contactRowsFromForm, fetchClientPageData, readBaseRows, resetSharedMethodologiesForTests, type ClientPageData } from '@/features/clients/api/pageData';
import { ClientPageCache, type PageLoader } from '@/features/clients/lib/pageCache';
import { fingerprintOf, TUS_CHUNK_BYTES, TUS_RETRY_DELAYS, resumableEndpoint, tusOptions } from '@/features/clients/files/keepAsFile';
import { signedInClient, type FakeCloud } from '../helpers';

let cloud: FakeCloud;
beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());
beforeEach(() => resetSharedMethodologiesForTests());

const calls = () => cloud.calls as { kind: string; name: string; body: Record<string, unknown> }[];

describe('client page data on the fake cloud', () => {
  it('loads the seeded client with contacts, sessions, files, portrait content and layout', async () => {
    const { client, userId } = await signedInClient(cloud);
    const early: ClientPageData[] = [];
    const r = await fetchClientPageData(client, 'client-1', userId, { onEarly: (d) => early.push(d) });
    expect(r.status).toBe('ready');
    if (r.status !== 'ready') return;
    const d = r.data;
    expect(d.client.display_name).toBe('Velna K.');
    expect(d.contacts.map((c) => [c.type, c.sortOrder, c.isPrimary])).toEqual([
      ['phone', 10, true],
      ['telegram', 30, false],
    ]);
    expect(d.sessions.map((s) => s.id)).toEqual(['session-c1-3', 'session-c1-2', '0f8fad5b-d9cb-469f-a165-70867728950e']);
    // Notes are read only for sessions without a service title.
    expect(d.notes.map((n) => n.session_id)).toEqual(['session-c1-3']);
    expect(d.transcripts).toHaveLength(2);
    expect(d.files[0].original_name).toBe('Intake form.pdf');
    expect(d.blockContent.blocks.length).toBeGreaterThan(0);
    expect(d.clients.map((c) => c.id)).toEqual(['client-2', 'client-1']);
    expect(early).toHaveLength(1);
    expect(early[0]).toMatchObject({ partial: true, notes: [], transcripts: [] });
  });

  it.each([
    ['a missing client', 'client-none', null, 'missing'],
    ['a failed contacts read', 'client-1', 'client_contacts', 'error'],
    ['a failed profile read', 'client-1', 'therapist_profiles', 'error'],
  ])('%s gives %s', async (_n, id, failing, status) => {
    const { client, userId } = await signedInClient(cloud);
    if (failing) await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: failing, status: 500, times: 1 }) });
    expect((await fetchClientPageData(client, id, userId)).status).toBe(status);
  });

  it('a failed block content read leaves the portrait empty, not the page failed', async () => {
    const { client, userId } = await signedInClient(cloud);
    await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: 'client_block_content', status: 500, times: 1 }) });
    const r = await fetchClientPageData(client, 'client-1', userId);
    expect(r.status).toBe('ready');
    if (r.status === 'ready') expect(r.data.blockContent.blocks).toEqual([]);
  });

  it('gives a client without contacts an empty list', async () => {
    const { client, userId } = await signedInClient(cloud);
    const r = await fetchClientPageData(client, 'client-2', userId);
    expect(r.status).toBe('ready');
    if (r.status === 'ready') expect(r.data.contacts).toEqual([]);
  });
});

describe('client page cache', () => {
  const data = (id: string) => ({ client: { id } }) as unknown as ClientPageData;
  const loader = (user: { id: string | null }): PageLoader & { fetch: ReturnType<typeof vi.fn> } => ({
    userId: async () => user.id,
    readBase: vi.fn(async () => ({ profile: null, active: [], archived: [], methodologies: [], userMethodologyIds: [], preferences: [] })),
    fetch: vi.fn(async (id: string) => ({ status: 'ready' as const, data: data(id) })),
  });

  it('prefetches once, and drops the previous user’s cache and snapshot for a new user', async () => {
    const onUser = vi.fn();
    const cache = new ClientPageCache(onUser);
    const user = { id: 'u1' as string | null };
    const l = loader(user);
    await Promise.all([cache.prefetch('a', l), cache.prefetch('a', l)]);
    expect(l.fetch).toHaveBeenCalledTimes(1);
    cache.snapshot = { clientRows: [], archivedRows: [], profile: { id: 'u1' }, avatarUrls: {}, therapistAvatarUrl: null };
    user.id = 'u2';
    await cache.prefetch('b', l);
    expect(cache.get('a')).toBeNull();
    expect(cache.get('b')).not.toBeNull();
    expect(cache.snapshot).toBeNull();
    expect(onUser).toHaveBeenCalledTimes(1);
  });

  it('never caches partial data, and warms several clients with one base read', async () => {
    const cache = new ClientPageCache();
    cache.set('x', { ...data('x'), partial: true });
    expect(cache.get('x')).toBeNull();
    const l = loader({ id: 'u1' });
    await cache.warm(['a', 'b', 'c'], l);
    expect(l.readBase).toHaveBeenCalledTimes(1);
    expect(l.fetch.mock.calls.map((c) => c[0])).toEqual(['a', 'b', 'c']);
    expect(l.fetch.mock.calls.every((c) => c[2] !== undefined)).toBe(true);
  });

  it('keeps a moved session until the target’s own list holds it', () => {
    const cache = new ClientPageCache();
    const s = { id: 's1', client_id: 't', session_date: null, status: 'ready', title: null, ai_title: null, failure_code: null, audio_deleted_at: null, created_at: '2026-01-01' };
    cache.noteMoved('t', s);
    expect(cache.movedInto('t', []).map((x) => x.id)).toEqual(['s1']);
    expect(cache.movedInto('t', [s])).toEqual([]);
    expect(cache.movedInto('t', [])).toEqual([]);
  });

  it('shares the base rows of one user', async () => {
    const { client, userId } = await signedInClient(cloud);
    const base = await readBaseRows(client, userId);
    expect(base.profile?.id).toBe(userId);
    expect(base.methodologies.map((m) => m.slug)).toContain('cbt');
  });
});

describe('contact rows from the client form', () => {
  it.each([
    [{ whatsapp: ' +34600111222 ' }, [['whatsapp', false, 20, '+34600111222']]],
    [{ phone: '+1', whatsapp: '', telegram: 'nick' }, [['phone', true, 10, '+1'], ['telegram', false, 30, 'nick']]],
    [{ phone: '   ' }, []],
  ])('%j', (form, rows) => {
    expect(contactRowsFromForm('c', form, 't').map((r) => [r.contact_type, r.is_primary, r.sort_order, r.value])).toEqual(rows);
    expect(contactRowsFromForm('c', form, 't').every((r) => r.normalized_value === null && r.therapist_id === 't')).toBe(true);
  });
});

describe('keep as file: the resumable upload', () => {
  it('uses the chunk size, fingerprint, metadata and retry delays', () => {
    const blob = new Blob([new Uint8Array(10)]);
    const o = tusOptions(blob, { endpoint: 'http://h/storage/v1/upload/resumable', accessToken: 'tok', fileId: 'f9', bucket: 'client-files', path: 'u/c/f9', mime: 'audio/wav' });
    expect(o).toMatchObject({
      chunkSize: TUS_CHUNK_BYTES,
      retryDelays: TUS_RETRY_DELAYS,
      headers: { authorization: 'Bearer tok' },
      metadata: { bucketName: 'client-files', contentType: 'audio/wav', objectName: 'u/c/f9' },
      uploadDataDuringCreation: true,
      removeFingerprintOnSuccess: true,
    });
    expect(TUS_CHUNK_BYTES).toBe(6_291_456);
    expect(TUS_RETRY_DELAYS).toEqual([0, 3000, 5000, 10000, 20000]);
    expect(fingerprintOf('f9', 10, 'audio/wav')).toBe('vantor-client-file-f9-10-audio/wav');
    expect(resumableEndpoint('http://127.0.0.1:5555/rest')).toBe('http://127.0.0.1:5555/storage/v1/upload/resumable');
  });

});

describe('client file functions of the fake cloud', () => {
  it('finalizes and routes a stored file, then processes it', async () => {
    const { client } = await signedInClient(cloud);
    const { data: row } = await client.from('client_files').insert({ client_id: 'client-1', original_name: 'a.pdf', mime_type: 'application/pdf', size_bytes: 4, is_multichannel: false }).select('*').single();
    expect(row).toMatchObject({ storage_bucket: 'client-files', status: 'uploading' });
    const early = await client.functions.invoke('finalize_upload', { body: { client_file_id: row.id } });
    expect(early.error).not.toBeNull();
    await client.storage.from('client-files').upload(row.storage_path, new Blob(['%PDF']), { contentType: 'application/pdf' });
    const fin = await client.functions.invoke('finalize_upload', { body: { client_file_id: row.id } });
    expect(fin.data).toMatchObject({ status: 'ready_for_processing' });
    const routed = await client.functions.invoke('source_processing_router', { body: { client_file_id: row.id } });
    expect(routed.error).toBeNull();
    expect(calls().some((c) => c.name === 'source_processing_router' && c.body.client_file_id === row.id)).toBe(true);
  });
});
