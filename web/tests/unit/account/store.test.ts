// The account store against the fake cloud: loads per user, optimistic changes and exact rollbacks.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { AccountStore, type AccountDeps } from '@/features/account/api/accountStore';
import { resetAvatarCacheForTests } from '@/features/clients/api/pickerClients';
import { getStrings } from '@/i18n';
import { signedInClient } from '../helpers';

let cloud: Awaited<ReturnType<typeof startFakeCloud>>;
let n = 0;
const s = () => getStrings('en').main.clientOps;

beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());
beforeEach(() => {
  localStorage.clear();
  resetAvatarCacheForTests();
});

async function fail(body: Record<string, unknown>) {
  await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify(body), headers: { 'content-type': 'application/json' } });
}

async function fresh(email = 'demo@vantor.test') {
  const { client, userId } = await signedInClient(cloud, { auth: { storageKey: `acct-${(n += 1)}` } }, email);
  const deps = {
    client,
    strings: s,
    loadFailedText: () => 'load failed',
    clearUpcoming: vi.fn(async () => null as null | (() => Promise<void>)),
    announce: vi.fn(),
    navigate: vi.fn(),
    track: vi.fn(),
    log: vi.fn(),
    restoreWindowMs: 60,
  } satisfies AccountDeps;
  const store = new AccountStore(deps);
  store.setUser(userId);
  return { store, deps, client, userId };
}

async function addClient(client: SupabaseClient, userId: string, name: string, position: number | null) {
  const { data, error } = await client.from('clients').insert({ therapist_id: userId, display_name: name, client_order_position: position, archived_at: null }).select('*').single();
  if (error) throw error;
  return data as { id: string };
}

describe('account store', () => {
  it('drops answers for the first user after a second one signed in', async () => {
    const a = await fresh();
    const other = await signedInClient(cloud, { auth: { storageKey: `acct-${(n += 1)}` } }, 'fresh@vantor.test');
    const loading = a.store.load();
    a.store.setUser(other.userId);
    await loading;
    expect(a.store.get().userId).toBe(other.userId);
    expect(a.store.get().clients).toEqual([]);
    expect(a.store.get().loadedOnce).toBe(false);
  });

  it('loads the seeded lists, contacts grouped and countries', async () => {
    const { store } = await fresh();
    await store.load();
    const st = store.get();
    expect(st.clients.map((c) => c.display_name)).toEqual(expect.arrayContaining(['Anna K.', 'Velna K.']));
    expect(st.countries.map((c) => c.code)).toEqual(['DE', 'PT', 'RU', 'US']);
    expect(st.sessions.some((x) => x.clientId === 'client-2' && x.sessionDate === '2026-12-03')).toBe(true);
    expect(st.notice).toBeNull();
  });

  it('keeps the old lists with a notice when the active clients fail to load', async () => {
    const { store } = await fresh();
    await store.load();
    const before = store.get().clients;
    await fail({ table: 'clients', method: 'GET', times: 1 });
    await store.load();
    expect(store.get().clients).toEqual(before);
    expect(store.get().notice).toBe('load failed');
  });

  it('creates a client after the largest position with its contacts, staying when asked', async () => {
    const { store, client, userId, deps } = await fresh('fresh@vantor.test');
    await store.load();
    await addClient(client, userId, 'Positioned', 5000);
    await store.load();
    const r = await store.createClient({ displayName: '  Zoe ', email: ' ZOE@X.ORG ', phone: '+351 912 345 678', telegram: '@zoe_p' }, { stay: true, surface: 'sidebar_inline' });
    expect(r).toMatchObject({ ok: true, message: s().created });
    const row = cloud.tables.table('clients').find((x) => x.id === r.clientId);
    expect(row).toMatchObject({ display_name: 'Zoe', email: 'zoe@x.org', client_order_position: 6024 });
    const contacts = cloud.tables.table('client_contacts').filter((x) => x.client_id === r.clientId);
    expect(contacts.map((c) => [c.contact_type, c.normalized_value]).sort()).toEqual([['phone', '+351912345678'], ['telegram', 'zoe_p']]);
    expect(deps.navigate).not.toHaveBeenCalled();
    expect(deps.track).toHaveBeenCalledWith('client_created', { surface: 'sidebar_inline' });
    expect(store.get().clients.at(-1)?.id).toBe(r.clientId);
  });

  it('removes the new client row when its contacts cannot be stored', async () => {
    const { store } = await fresh('fresh@vantor.test');
    await store.load();
    const count = cloud.tables.table('clients').length;
    await fail({ table: 'client_contacts', method: 'POST', times: 1 });
    const r = await store.createClient({ displayName: 'Lost', phone: '+1 555 0100' }, { stay: true });
    expect(r.ok).toBe(false);
    expect(cloud.tables.table('clients')).toHaveLength(count);
  });

  it('replaces contacts insert-first: a failed insert keeps the old ones', async () => {
    const { store } = await fresh('fresh@vantor.test');
    await store.load();
    const { clientId } = await store.createClient({ displayName: 'Kept', phone: '+351 912 000 111' }, { stay: true });
    await fail({ table: 'client_contacts', method: 'POST', times: 1 });
    const r = await store.updateClient(clientId!, { displayName: 'Kept', phone: '+351 913 000 222' });
    expect(r.ok).toBe(false);
    const left = cloud.tables.table('client_contacts').filter((x) => x.client_id === clientId);
    expect(left.map((c) => c.value)).toEqual(['+351 912 000 111']);
    const ok = await store.updateClient(clientId!, { displayName: 'Kept', phone: '+351 913 000 222' });
    expect(ok).toMatchObject({ ok: true, message: s().updated });
    await store.load();
    expect(cloud.tables.table('client_contacts').filter((x) => x.client_id === clientId).map((c) => c.value)).toEqual(['+351 913 000 222']);
  });

  it('archive and restore roll back to the exact previous lists when refused', async () => {
    const { store, client, userId } = await fresh('fresh@vantor.test');
    const c = await addClient(client, userId, 'Roll', 100);
    await store.load();
    const before = { clients: store.get().clients, archived: store.get().archived };
    await fail({ table: 'clients', method: 'PATCH', times: 1 });
    const r = await store.archiveClient(c.id);
    expect(r.ok).toBe(false);
    expect(store.get().clients).toBe(before.clients);
    expect(store.get().archived).toBe(before.archived);
    await store.archiveClient(c.id);
    const afterArchive = { clients: store.get().clients, archived: store.get().archived };
    await fail({ table: 'clients', method: 'PATCH', times: 1 });
    expect((await store.restoreClient(c.id)).ok).toBe(false);
    expect(store.get().clients).toBe(afterArchive.clients);
    expect(store.get().archived).toBe(afterArchive.archived);
  });

  it('clears upcoming appointments only after the Restore window; a later Restore brings them back', async () => {
    const { store, client, userId, deps } = await fresh('fresh@vantor.test');
    const c = await addClient(client, userId, 'Sched', 200);
    await store.load();
    // A Restore inside the window: nothing is ever cleared (the window is long enough for a loaded machine).
    const slow = new AccountStore({ ...deps, restoreWindowMs: 3000 });
    slow.setUser(userId);
    await slow.load();
    await slow.archiveClient(c.id);
    await slow.restoreClient(c.id);
    await new Promise((r) => setTimeout(r, 3500));
    expect(deps.clearUpcoming).not.toHaveBeenCalled();

    // After the window the clearing runs; a later Restore takes it back.
    const undo = vi.fn(async () => undefined);
    deps.clearUpcoming.mockImplementation(async () => undo);
    await store.archiveClient(c.id);
    await vi.waitFor(() => expect(deps.clearUpcoming).toHaveBeenCalledWith(c.id));
    await store.restoreClient(c.id);
    expect(undo).toHaveBeenCalledTimes(1);
  });

  it('reorder stores positions and restores the old order when refused', async () => {
    const { store, client, userId } = await fresh('fresh@vantor.test');
    const a = await addClient(client, userId, 'A', 1024);
    const b = await addClient(client, userId, 'B', 2048);
    await addClient(client, userId, 'C', 3072);
    await store.load();
    const regular = () => store.get().clients.filter((x) => !x.is_demo);
    const start = regular().map((x) => x.id);
    const before = store.get().clients;
    await fail({ rpc: 'reorder_client', times: 1 });
    const r = await store.reorderClient(a.id, 2);
    expect(r).toEqual({ ok: false, message: s().reorderFailed });
    expect(store.get().clients).toBe(before);
    // drop A right after B: between B (2048) and C (3072)
    const without = regular().filter((x) => x.id !== a.id);
    const ok = await store.reorderClient(a.id, without.findIndex((x) => x.id === b.id) + 1);
    expect(ok.ok).toBe(true);
    expect(cloud.tables.table('clients').find((x) => x.id === a.id)?.client_order_position).toBe(2560);
    await store.load();
    const order = regular().map((x) => x.id);
    expect(order.indexOf(b.id)).toBeLessThan(order.indexOf(a.id));
    expect(order).not.toEqual(start);
    expect(cloud.tables.table('therapist_profiles').find((x) => x.id === userId)?.client_sort_mode).toBe('manual');
  });

  it('keeps a client with processing sessions and says why', async () => {
    const { store, client, userId } = await fresh('fresh@vantor.test');
    const c = await addClient(client, userId, 'Busy', 10);
    cloud.tables.seed('sessions', userId, [{ id: `busy-${c.id}`, client_id: c.id, status: 'transcribing' }]);
    await store.load();
    const r = await store.deleteClient(c.id);
    expect(r).toEqual({ ok: false, message: s().deleteProcessing });
    expect(cloud.tables.table('clients').some((x) => x.id === c.id)).toBe(true);
  });

  it('answers "sign in" without a user', async () => {
    const { store } = await fresh();
    store.setUser(null);
    expect(await store.createClient({ displayName: 'X' })).toEqual({ ok: false, message: s().signInFirst });
  });
});
