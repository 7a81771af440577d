// The assistant's client and methodology caches and its schedule snapshot.
import { beforeEach, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { ClientCache, MethodologyCache } from '@/features/assistant/commands/caches';
import { CLIENTS_EMITTED_EVENT } from '@/features/clients/lib/clientsChanged';
import { ScheduleSnapshot, SNAPSHOT_FRESH_MS } from '@/features/assistant/skills/snapshot';
import { writeCache } from '@/features/schedule/lib/cache';
import { defaultSettings } from '@/features/schedule/lib/settings';
import { seriesToRow } from '@/features/schedule/api/rows';
import { type FakeCloud, SCHEDULE, withFakeCloud } from './harness';

let cloud: FakeCloud;
let sb: SupabaseClient;
let userId: string;

withFakeCloud((s) => ({ cloud, sb, userId } = s));
beforeEach(() => {
  localStorage.clear();
  for (const t of ['clients', 'methodologies', 'user_methodologies', 'appointments']) cloud.tables.table(t).splice(0);
  cloud.tables.seed('clients', userId, [{ id: 'c1', display_name: 'Velna', archived_at: '2026-01-01T00:00:00Z', is_demo: false, methodology_id: 'm1' }]);
});

describe('client cache', () => {
  it('reads once within 30 s, follows the clients-changed signal, and refuses a forced refresh under 2 s', async () => {
    let now = 0;
    const cache = new ClientCache(() => sb, () => now);
    expect(await cache.get()).toEqual([{ id: 'c1', name: 'Velna', archived: true, isDemo: false, methodologyId: 'm1' }]);
    cloud.tables.seed('clients', userId, [{ id: 'c2', display_name: 'Anna', archived_at: null, is_demo: true, methodology_id: null }]);
    now = 29_000;
    expect(await cache.get()).toHaveLength(1);
    now = 30_000;
    expect(await cache.get()).toHaveLength(2);
    now = 31_000;
    expect(await cache.refresh()).toBe(false);
    now = 32_000;
    expect(await cache.refresh()).toBe(true);
    const stop = cache.follow();
    cloud.tables.seed('clients', userId, [{ id: 'c3', display_name: 'Oleh', archived_at: null, is_demo: false, methodology_id: null }]);
    window.dispatchEvent(new Event(CLIENTS_EMITTED_EVENT));
    expect(await cache.get()).toHaveLength(3);
    stop();
  });

  it('an answer that arrives after an invalidation does not become the cache', async () => {
    const cache = new ClientCache(() => sb, () => 0);
    const first = cache.get();
    cache.invalidate();
    cloud.tables.seed('clients', userId, [{ id: 'c2', display_name: 'Anna', archived_at: null, is_demo: false, methodology_id: null }]);
    await first;
    expect(await cache.get()).toHaveLength(2);
  });
});

describe('methodology cache', () => {
  it('names by locale and marks the selected ones; none selected means all', async () => {
    cloud.tables.seed('methodologies', userId, [
      { id: 'm2', slug: 'gestalt', sort_order: 2, name_en: 'Gestalt', name_ru: 'Гештальт' },
      { id: 'm1', slug: 'cbt', sort_order: 1, name_en: 'CBT', name_ru: 'КПТ', name_es: 'TCC' },
    ]);
    const cache = new MethodologyCache(() => sb, () => 0);
    expect((await cache.get('ru')).map((m) => [m.slug, m.name, m.selected])).toEqual([['cbt', 'КПТ', true], ['gestalt', 'Гештальт', true]]);
    cloud.tables.seed('user_methodologies', userId, [{ user_id: userId, methodology_id: 'm2' }]);
    cache.reset();
    expect((await cache.get('es')).map((m) => [m.slug, m.name, m.selected])).toEqual([['cbt', 'TCC', false], ['gestalt', 'Gestalt', true]]);
  });
});

describe('schedule snapshot', () => {
  it('shows the user’s cached schedule first, loads, and re-reads after five minutes', async () => {
    writeCache(userId, SCHEDULE, defaultSettings());
    cloud.tables.seed('appointments', userId, [{ ...seriesToRow(SCHEDULE.appointments[1], userId), deleted_at: null }]);
    let now = 0;
    const snap = new ScheduleSnapshot(() => sb, () => true, () => now);
    expect(snap.read(userId)?.appointments).toHaveLength(2);
    await snap.settled();
    expect(snap.read(userId)?.appointments).toHaveLength(1);
    cloud.tables.table('appointments').splice(0);
    now = SNAPSHOT_FRESH_MS - 1;
    snap.read(userId);
    await snap.settled();
    expect(snap.read(userId)?.appointments).toHaveLength(1);
    now = SNAPSHOT_FRESH_MS;
    snap.read(userId);
    await snap.settled();
    expect(snap.read(userId)?.appointments).toHaveLength(0);
  });

  it('nothing while loading, nothing for another user’s cache, nothing when the section is off', async () => {
    writeCache('someone-else', SCHEDULE, defaultSettings());
    const snap = new ScheduleSnapshot(() => sb, () => true, () => 0);
    expect(snap.read(userId)).toBeNull();
    await snap.settled();
    expect(snap.read(userId)).not.toBeNull();
    expect(new ScheduleSnapshot(() => sb, () => false).read(userId)).toBeNull();
  });
});
