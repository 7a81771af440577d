import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { createMemoryBus, installFakeIpc } from '../../../fakes/desktop/fake-ipc.js';
import { loadSchedule } from '@/features/schedule/api/service';
import { CACHE_KEY, readCache, writeCache } from '@/features/schedule/lib/cache';
import { addDays } from '@/features/schedule/lib/dates';
import { expand } from '@/features/schedule/lib/recurrence';
import { type Undo, ScheduleStore } from '@/features/schedule/lib/store';
import { defaultSettings } from '@/features/schedule/lib/settings';
import type { RepeatRule } from '@/features/schedule/lib/types';
import { data, prng, rule, series } from './fixtures';
import { noDesktop, signedInClient } from '../helpers';
import { signOut } from '@/features/auth/lib/signOut';
import { getStrings } from '@/i18n';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let clients = 0;

/** A signed-in client whose n-th write (counted from arming) answers 500. */
async function signedIn(): Promise<{ client: SupabaseClient; userId: string; failWrite: (n: number) => void }> {
  let armed = 0;
  let seen = 0;
  const fetcher: typeof fetch = async (input, init) => {
    const method = (init?.method ?? 'GET').toUpperCase();
    if (armed > 0 && method !== 'GET' && String(input).includes('/rest/v1/')) {
      seen += 1;
      if (seen === armed) {
        armed = 0;
        return new Response(JSON.stringify({ code: 'XX000', message: 'injected failure' }), { status: 500, headers: { 'content-type': 'application/json' } });
      }
    }
    return fetch(input, init);
  };
  const { client, userId } = await signedInClient(cloud, { auth: { storageKey: `schedule-test-${(clients += 1)}` }, global: { fetch: fetcher } });
  return {
    client,
    userId,
    failWrite: (n) => {
      armed = n;
      seen = 0;
    },
  };
}

async function rows(client: SupabaseClient) {
  const out: Record<string, unknown[]> = {};
  for (const t of ['appointments', 'appointment_series_splits', 'appointment_instance_overrides']) {
    const { data: r, error } = await client.from(t).select('*').order('id');
    expect(error).toBeNull();
    out[t] = (r ?? []).map((x) => JSON.parse(JSON.stringify(x)));
  }
  (out.appointment_instance_overrides as { appointment_id: string; date_key: string }[]).sort((a, b) =>
    `${a.appointment_id}${a.date_key}` < `${b.appointment_id}${b.date_key}` ? -1 : 1,
  );
  return out;
}

async function wipe(client: SupabaseClient) {
  for (const t of ['appointments', 'appointment_series_splits', 'appointment_instance_overrides', 'schedule_settings']) {
    await client.from(t).delete().neq('therapist_id', '');
  }
}

const FROM = '2026-01-01';
const TO = '2026-06-30';

beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => {
  await cloud.close();
});
beforeEach(() => localStorage.clear());
afterEach(() => noDesktop());

describe('cache', () => {
  it('a cache of another user is deleted; a body without appointments too', () => {
    writeCache('u1', data({ appointments: [series()] }), defaultSettings());
    expect(readCache('u2')).toBeNull();
    expect(localStorage.getItem(CACHE_KEY)).toBeNull();
    localStorage.setItem(CACHE_KEY, JSON.stringify({ userId: 'u1', data: {} }));
    expect(readCache('u1')).toBeNull();
    expect(localStorage.getItem(CACHE_KEY)).toBeNull();
    writeCache('u1', data({ appointments: [series()] }), { ...defaultSettings(), days: [] });
    expect(readCache('u1')?.settings.days).toHaveLength(7);
  });
});

describe('sign-out', () => {
  it('takes the cached schedule with it', async () => {
    const { client, userId } = await signedIn();
    await wipe(client);
    const store = new ScheduleStore({ client, userId, useCache: true });
    store.start();
    await store.create(series());
    expect(readCache(userId)?.data.appointments).toHaveLength(1);
    await signOut(client, getStrings('en'), { userId });
    expect(localStorage.getItem(CACHE_KEY)).toBeNull();
  });
});

describe('store on the fake cloud', () => {
  it('moving one occurrence to another day adds a single appointment; undo takes it back', async () => {
    const { client, userId } = await signedIn();
    await wipe(client);
    const store = new ScheduleStore({ client, userId, useCache: true });
    const stop = store.start();
    await store.create({ ...series(), recurrence: rule() });
    const [, second] = expand(store.snapshot.data, FROM, TO);
    const undo = store.move(second, addDays(second.dateKey, 2), 600, 'this');
    await store.idle();
    const loaded = await loadSchedule(client, userId);
    const after = expand(loaded.data, '2026-01-05', '2026-01-20').map((o) => [o.dateKey, o.startMin, o.recurring]);
    expect(after).toEqual([
      ['2026-01-05', 540, true],
      ['2026-01-14', 600, false],
      ['2026-01-19', 540, true],
    ]);
    expect(loaded.data.appointments.find((a) => a.recurrence)).toEqual(store.snapshot.data.appointments.find((a) => a.recurrence));
    undo();
    await store.idle();
    const back = await loadSchedule(client, userId);
    expect(expand(back.data, '2026-01-05', '2026-01-20').map((o) => [o.dateKey, o.recurring])).toEqual([
      ['2026-01-05', true],
      ['2026-01-12', true],
      ['2026-01-19', true],
    ]);
    expect(JSON.parse(localStorage.getItem(CACHE_KEY)!).userId).toBe(userId);
    stop();
  });

  it('a failed move leaves the service as it was and the screen reloads from it', async () => {
    const { client, userId, failWrite } = await signedIn();
    await wipe(client);
    const errors: unknown[] = [];
    const store = new ScheduleStore({ client, userId, useCache: false, onError: (e) => errors.push(e) });
    store.start();
    await store.create({ ...series(), recurrence: rule() });
    await store.idle();
    const before = await rows(client);
    const [occ] = expand(store.snapshot.data, FROM, TO);
    failWrite(2);
    store.move(occ, addDays(occ.dateKey, 1), 600, 'this');
    await store.idle();
    expect(errors).toHaveLength(1);
    expect(await rows(client)).toEqual(before);
    expect(expand(store.snapshot.data, FROM, TO)).toEqual(expand((await loadSchedule(client, userId)).data, FROM, TO));
    expect(expand(store.snapshot.data, FROM, '2026-01-05').map((o) => o.instanceId)).toEqual([occ.instanceId]);
  });

  it('property: replayed writes reload as the optimistic result; an injected failure changes no row', async () => {
    const { client, userId, failWrite } = await signedIn();
    const rules: RepeatRule[] = [rule(), rule({ kind: 'biweekly' }), rule({ kind: 'monthly' }), rule({ kind: 'custom', unit: 'week', every: 2, weekdays: [0, 3] })];
    let unwound = 0;
    for (let seed = 1; seed <= 6; seed += 1) {
      await wipe(client);
      const r = prng(seed * 104_729);
      let n = 0;
      const store = new ScheduleStore({ client, userId, useCache: false, newId: () => `id-${seed}-${(n += 1)}`, onError: () => undefined });
      store.start();
      await store.idle();
      const undos: Undo[] = [];
      for (let step = 0; step < 14; step += 1) {
        const occs = expand(store.snapshot.data, FROM, TO);
        const inject = r.chance(0.3);
        const before = inject ? await rows(client) : null;
        if (inject) failWrite(2);
        const kind = occs.length === 0 ? 0 : r.int(0, 8);
        const o = occs.length ? r.pick(occs) : null;
        const day = addDays(FROM, r.int(0, 60));
        let multi = false;
        switch (kind) {
          case 0:
            void store.create({ ...series({ dateKey: day, startMin: r.int(0, 1300) }), recurrence: r.chance(0.7) ? r.pick(rules) : null });
            break;
          case 1:
            void store.edit(o!.instanceId, { startMin: r.int(0, 1300), clientId: r.chance(0.5) ? null : 'c9' }, { scope: r.pick(['this', 'all'] as const) });
            break;
          case 2:
            multi = o!.recurring;
            void store.edit(o!.instanceId, { durationMin: r.int(10, 90) }, { scope: r.pick(['this', 'all'] as const), rule: r.pick(rules) });
            break;
          case 3:
            undos.push(store.remove(o!.instanceId, r.pick(['this', 'all'] as const)));
            break;
          case 4:
          case 5:
            multi = o!.recurring;
            undos.push(store.move(o!, addDays(o!.dateKey, r.int(1, 5)), r.int(0, 1300), o!.recurring ? 'this' : 'all'));
            break;
          case 6:
            undos.push(store.move(o!, addDays(o!.dateKey, r.int(-3, 3)), r.int(0, 1300), 'all'));
            break;
          case 7:
            void store.setStatus(o!.instanceId, r.pick(['pending', 'declined', 'confirmed'] as const));
            break;
          default:
            if (undos.length) undos.pop()!();
        }
        await store.idle();
        failWrite(0);
        const loaded = await loadSchedule(client, userId);
        expect(expand(store.snapshot.data, FROM, TO), `seed ${seed} step ${step}`).toEqual(expand(loaded.data, FROM, TO));
        if (before && multi) {
          expect(await rows(client), `seed ${seed} step ${step}`).toEqual(before);
          unwound += 1;
        }
      }
    }
    expect(unwound).toBeGreaterThan(0);
  }, 60_000);
});

describe('change signals', () => {
  it('an announcement in another window reloads the schedule here', async () => {
    const bus = createMemoryBus();
    installFakeIpc({ label: 'main', bus, target: window });
    const tray = installFakeIpc({ label: 'tray', bus, target: {} });
    const { client, userId } = await signedIn();
    await wipe(client);
    const store = new ScheduleStore({ client, userId, useCache: false });
    const stop = store.start();
    await vi.waitFor(() => expect(store.snapshot.hydrated).toBe(true), { timeout: 5000 });
    expect(store.snapshot.data.appointments).toHaveLength(0);
    // Another window writes and tells everyone.
    const other = new ScheduleStore({ client, userId, useCache: false });
    await other.create(series());
    const reloaded = new Promise<void>((resolve) => {
      const un = store.subscribe(() => {
        if (store.snapshot.data.appointments.length === 1) {
          un();
          resolve();
        }
      });
    });
    await tray.transport.emit('vantor-clients-changed', null);
    await reloaded;
    expect(store.snapshot.data.appointments[0].id).toBe(other.snapshot.data.appointments[0].id);
    stop();
  });
});
