import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { createMemoryBus, createMemoryState, installFakeIpc } from '../../../fakes/desktop/fake-ipc.js';
import {
  createClientQuick,
  fetchPickerClients,
  resetAvatarCacheForTests,
  signAvatars,
  type PickerClient,
  type PickerCloud,
} from '@/features/clients/api/pickerClients';
import { PickerListStore, pickerPersistence } from '@/features/clients/lib/pickerStore';
import { ClientsScreenCache } from '@/features/clients/lib/clientsCache';
import {
  CLIENTS_EMITTED_EVENT,
  announceClientsChanged,
  announceClientsChangedHere,
  missingPermission,
  onClientsChangedHere,
} from '@/features/clients/lib/clientsChanged';
import { ScheduleStore } from '@/features/schedule/lib/store';
import { noDesktop, signedInClient } from '../helpers';

let cloud: Awaited<ReturnType<typeof startFakeCloud>>;
let n = 0;

async function signedIn(): Promise<{ client: SupabaseClient; userId: string }> {
  return signedInClient(cloud, { auth: { storageKey: `clients-test-${(n += 1)}` } });
}

beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());
afterEach(() => {
  noDesktop();
  localStorage.clear();
  resetAvatarCacheForTests();
});

// The same calls through the full client and through the narrow access of the small windows.
const fullClient = (client: SupabaseClient): PickerCloud => client;
const narrowAccess = (client: SupabaseClient, fetchWith?: typeof fetch): PickerCloud => ({
  url: cloud.url,
  key: cloud.anonKey,
  session: async () => (await client.auth.getSession()).data.session,
  ...(fetchWith ? { fetch: fetchWith } : {}),
});

describe.each([
  ['the full client', fullClient],
  ['the narrow access', narrowAccess],
])('picker clients on the service through %s', (_name, via) => {
  it('lists active, non-example clients in order with signed avatars; base list first', async () => {
    const { client, userId } = await signedIn();
    // Each way adds rows of its own to the one fake cloud.
    const p = via === fullClient ? 'p' : 'q';
    const up = await client.storage.from('client-avatars').upload(`${userId}/${p}-b.png`, new TextEncoder().encode('png'), { contentType: 'image/png' });
    expect(up.error).toBeNull();
    await client.from('clients').insert([
      { id: `${p}-a`, therapist_id: userId, display_name: 'A', is_demo: false, archived_at: null, client_order_position: 2, created_at: '2026-01-01' },
      { id: `${p}-b`, therapist_id: userId, display_name: 'B', is_demo: false, archived_at: null, client_order_position: 1, created_at: '2026-01-02', avatar_path: `${userId}/${p}-b.png`, avatar_updated_at: 't1' },
      { id: `${p}-c`, therapist_id: userId, display_name: 'C', is_demo: false, archived_at: null, client_order_position: null, created_at: '2026-01-01' },
      { id: `${p}-d`, therapist_id: userId, display_name: 'D', is_demo: false, archived_at: null, client_order_position: null, created_at: '2025-12-01' },
      { id: `${p}-x`, therapist_id: userId, display_name: 'Example', is_demo: true, archived_at: null, client_order_position: 0 },
      { id: `${p}-y`, therapist_id: userId, display_name: 'Gone', is_demo: false, archived_at: '2026-01-01', client_order_position: 0 },
    ]);
    let base: PickerClient[] = [];
    const list = await fetchPickerClients(via(client), { onBaseClients: (l) => (base = l) });
    // The seed account's own clients come before these (position 0); only the rows made here are compared.
    const mine = list.filter((c) => c.id.startsWith(`${p}-`));
    expect(mine.map((c) => c.id)).toEqual([`${p}-b`, `${p}-a`, `${p}-d`, `${p}-c`]);
    expect(base.every((c) => c.avatarUrl === null)).toBe(true);
    const url = mine[0].avatarUrl!;
    expect(url).toContain('/object/sign/client-avatars/');
    const res = await fetch(url);
    expect(await res.text()).toBe('png');
  });

  it('an avatar signed 50 minutes ago is signed again, one signed 40 minutes ago is reused', async () => {
    let signRequests = 0;
    const counting: typeof fetch = (input, init) => {
      if (String(input).includes('/object/sign/')) signRequests += 1;
      return fetch(input, init);
    };
    const { client, userId } = await signedInClient(cloud, { auth: { storageKey: 'avatar-test' }, global: { fetch: counting } });
    await client.storage.from('client-avatars').upload(`${userId}/z.png`, new TextEncoder().encode('z'), { contentType: 'image/png' });
    await client.storage.from('client-avatars').upload(`${userId}/y.png`, new TextEncoder().encode('y'), { contentType: 'image/png' });
    const rows = [
      { id: 'z', display_name: 'Z', avatar_path: `${userId}/z.png`, avatar_updated_at: 'v1' },
      { id: 'y', display_name: 'Y', avatar_path: `${userId}/y.png`, avatar_updated_at: 'v1' },
      { id: 'n', display_name: 'N', avatar_path: null, avatar_updated_at: null },
    ];
    let t = 1_000_000;
    const now = () => t;
    const first = await signAvatars(via(client, counting), rows, now);
    expect([...first.keys()].sort()).toEqual(['y', 'z']);
    expect(signRequests).toBe(1);
    t += 40 * 60_000;
    const again = await signAvatars(via(client, counting), rows, now);
    expect(again).toEqual(first);
    expect(signRequests).toBe(1);
    t += 10 * 60_000;
    await signAvatars(via(client, counting), rows, now);
    expect(signRequests).toBe(2);
    // A new upload time is another entry.
    await signAvatars(via(client, counting), [{ ...rows[0], avatar_updated_at: 'v2' }], now);
    expect(signRequests).toBe(3);
  });

  it('adds a client by name; an empty name or no session adds nothing', async () => {
    const { client, userId } = await signedIn();
    const c = await createClientQuick(via(client), '  Maria  ');
    expect(c).toMatchObject({ displayName: 'Maria', avatarUrl: null });
    const { data } = await client.from('clients').select('therapist_id, display_name').eq('id', c!.id).single();
    expect(data).toEqual({ therapist_id: userId, display_name: 'Maria' });
    expect(await createClientQuick(via(client), '   ')).toBeNull();
    const anon = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, storageKey: 'anon-clients' } });
    expect(await createClientQuick(via(anon), 'X')).toBeNull();
  });
});

describe('picker list store', () => {
  const one = (id: string): PickerClient => ({ id, displayName: id, avatarUrl: null });

  it('two concurrent refreshes make one request; fresh for 30 s; base list seeds an empty store', async () => {
    let t = 1;
    let calls = 0;
    let release!: (l: PickerClient[]) => void;
    const seen: PickerClient[][] = [];
    const store = new PickerListStore(
      (onBase) => {
        calls += 1;
        onBase([one('a')]);
        return new Promise((r) => (release = r));
      },
      () => t,
    );
    store.subscribe(() => seen.push(store.current()));
    const a = store.refresh();
    const b = store.refresh();
    expect(calls).toBe(1);
    expect(store.current().map((c) => c.id)).toEqual(['a']);
    release([one('a'), one('b')]);
    expect(await a).toBe(await b);
    expect(store.isFresh()).toBe(true);
    t = 30_000;
    await store.refreshIfStale();
    expect(calls).toBe(1);
    t = 30_001;
    const c = store.refreshIfStale();
    expect(calls).toBe(2);
    release([one('c')]);
    await c;
    store.markStale();
    expect(store.isFresh()).toBe(false);
    store.prepend(one('b'));
    expect(store.current().map((x) => x.id)).toEqual(['b', 'c']);
    expect(seen.length).toBeGreaterThanOrEqual(3);
  });

  it('persistence drops malformed entries and clears by user or by prefix', () => {
    const p = pickerPersistence('vantor:recent-clients:');
    p.write('u1', [{ id: '1', displayName: 'A' }]);
    localStorage.setItem('vantor:recent-clients:u2', JSON.stringify([{ id: 2 }, { id: '3', displayName: 'C' }, null]));
    expect(p.read('u2')).toEqual([{ id: '3', displayName: 'C' }]);
    localStorage.setItem('vantor:recent-clients:u3', '{broken');
    expect(p.read('u3')).toEqual([]);
    p.clear('u1');
    expect(p.read('u1')).toEqual([]);
    localStorage.setItem('other', 'x');
    p.clear(undefined, ['other']);
    expect(localStorage.length).toBe(0);
  });
});

describe('clients screen cache', () => {
  it('an empty answer is never fresh; reset drops a fetch started before it', async () => {
    let t = 100;
    const cache = new ClientsScreenCache<string>(() => t);
    let calls = 0;
    const empty = async () => {
      calls += 1;
      return { clients: [], archivedClients: [] };
    };
    await cache.getFreshOrLoad(empty);
    await cache.getFreshOrLoad(empty);
    expect(calls).toBe(2);
    let release!: (v: { clients: string[]; archivedClients: string[] }) => void;
    const slow = () => new Promise<{ clients: string[]; archivedClients: string[] }>((r) => (release = r));
    const pending = cache.load(slow);
    expect(cache.load(slow)).toBe(pending);
    cache.reset();
    release({ clients: ['old'], archivedClients: [] });
    await pending;
    expect(cache.data).toBeNull();
    await cache.load(async () => ({ clients: ['a'], archivedClients: [] }));
    expect(cache.isFresh()).toBe(true);
    cache.invalidate();
    expect(cache.isFresh()).toBe(false);
    expect(cache.data?.clients).toEqual(['a']);
    t += 1;
  });
});

describe('clients changed', () => {
  it('announce() in the tray panel makes the main window schedule reload', async () => {
    const bus = createMemoryBus();
    const main = installFakeIpc({ label: 'main', bus, target: window });
    const { client, userId } = await signedIn();
    const store = new ScheduleStore({ client, userId, useCache: false });
    const stop = store.start();
    await vi.waitFor(() => expect(store.snapshot.hydrated).toBe(true), { timeout: 5000 });
    const before = cloud.calls.filter((c) => c.table === 'appointments').length;
    // The tray page's own transport takes over this window object while it announces.
    installFakeIpc({ label: 'tray', bus, target: window });
    const picker = new PickerListStore(async () => []);
    await picker.refresh();
    const screen = new ClientsScreenCache<unknown>();
    await screen.load(async () => ({ clients: [1], archivedClients: [] }));
    let emitted = 0;
    let here = 0;
    window.addEventListener(CLIENTS_EMITTED_EVENT, () => (emitted += 1));
    const un = onClientsChangedHere(() => (here += 1));
    announceClientsChanged({ picker, screen });
    expect(picker.isFresh()).toBe(false);
    expect(screen.isFresh()).toBe(false);
    expect([emitted, here]).toEqual([1, 0]);
    await vi.waitFor(() => expect(cloud.calls.filter((c) => c.table === 'appointments').length).toBe(before + 1), { timeout: 5000 });
    announceClientsChangedHere({});
    un();
    announceClientsChangedHere({});
    expect([emitted, here]).toEqual([3, 1]);
    window.__VANTOR_IPC__ = main.transport;
    stop();
  });

  // Screen access is asked for only on macOS; elsewhere it reads granted whatever the program says.
  it.each([
    [{ microphone: 'granted', screen: 'granted', accessibility: 'denied' }, 'linux', null],
    [{ microphone: 'denied', screen: 'denied' }, 'linux', { kind: 'microphone', status: 'denied' }],
    [{ microphone: 'granted', screen: 'notDetermined' }, 'macos', { kind: 'screen', status: 'notDetermined' }],
    [{ microphone: 'granted', screen: 'notDetermined' }, 'linux', null],
    [{ microphone: 'notDetermined', screen: 'denied' }, 'linux', { kind: 'microphone', status: 'notDetermined' }],
  ])('required permissions %j on %s', async (states, platform, expected) => {
    installFakeIpc({ label: 'main', bus: createMemoryBus(), state: createMemoryState({ platform }), target: window, commands: { check_permissions: states } });
    expect(await missingPermission()).toEqual(expected);
  });

  it('outside the desktop shell no permission is missing', async () => {
    noDesktop();
    expect(await missingPermission()).toBeNull();
  });
});
