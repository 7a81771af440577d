// The assistant's schedule edits against the fake cloud: each lands whole, undo puts it back, an
// injected failure leaves every row as it was, and every write is filtered by the therapist.
import { type FakeCloud, withFakeCloud } from './harness';
import { beforeEach, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { loadSchedule } from '@/features/schedule/api/service';
import { seriesToRow } from '@/features/schedule/api/rows';
import { expand } from '@/features/schedule/lib/recurrence';
import type { Occurrence, Series } from '@/features/schedule/lib/types';
import { rule, series as fixtureSeries } from '../schedule/fixtures';
import {
  cancelAppointment,
  clearUpcoming,
  createAppointment,
  moveAppointment,
  upcomingAppointments,
  type ScheduleDeps,
  WEEKLY,
} from '@/features/assistant/skills/scheduleOps';

let cloud: FakeCloud;
let sb: SupabaseClient;
let userId: string;
let ids = 0;

const NOW = new Date(2026, 2, 10, 14, 0).getTime();
const TABLES = ['appointments', 'appointment_series_splits', 'appointment_instance_overrides'];
const weekly = rule();

/** An appointment of Velna's, in the office, 80 per session. */
const series = (over: Partial<Series>): Series =>
  fixtureSeries({ clientId: 'c-velna', clientName: 'Velna', dateKey: '2026-03-05', startMin: 1080, mode: 'offline', location: 'Room 4', price: 80, ...over });

async function rows(): Promise<Record<string, unknown[]>> {
  const out: Record<string, unknown[]> = {};
  for (const t of TABLES) {
    const { data, error } = await sb.from(t).select('*').order('id');
    expect(error).toBeNull();
    out[t] = JSON.parse(JSON.stringify(data ?? []));
  }
  (out.appointment_instance_overrides as Array<{ appointment_id: string; date_key: string }>).sort((a, b) =>
    `${a.appointment_id}${a.date_key}` < `${b.appointment_id}${b.date_key}` ? -1 : 1,
  );
  return out;
}

async function visible(): Promise<Array<Pick<Occurrence, 'instanceId' | 'dateKey' | 'startMin' | 'clientId'>>> {
  const { data } = await loadSchedule(sb, userId);
  return expand(data, '2026-03-01', '2026-05-31').map((o) => ({ instanceId: o.instanceId, dateKey: o.dateKey, startMin: o.startMin, clientId: o.clientId }));
}

async function occurrence(clientId: string, dateKey: string): Promise<Occurrence> {
  const { data } = await loadSchedule(sb, userId);
  return upcomingAppointments(data, clientId, NOW).find((o) => o.dateKey === dateKey)!;
}

/** A stored row: the service always has the deleted_at column. */
const row = (s: Series) => ({ ...seriesToRow(s, userId), deleted_at: null });

const deps = (): ScheduleDeps => ({ cloud: sb, userId, now: () => NOW, newId: () => `new-${(ids += 1)}`, timeZone: 'UTC' });

/** Table writes since a mark: every one must be filtered (or stamped) with the therapist. */
function writesSince(mark: number) {
  return cloud.calls.slice(mark).filter((c) => c.kind === 'table' && c.method !== 'GET' && TABLES.includes(c.table));
}

withFakeCloud((s) => ({ cloud, sb, userId } = s));
beforeEach(() => {
  for (const t of TABLES) cloud.tables.table(t).splice(0);
  cloud.tables.seed('appointments', userId, [
    row(series({ id: 'weekly-velna', recurrence: weekly })),
    row(series({ id: 'single-velna', dateKey: '2026-03-13', startMin: 600 })),
    row(series({ id: 'single-anna', clientId: 'c-anna', clientName: 'Anna', dateKey: '2026-03-11', startMin: 540 })),
  ]);
});

describe('schedule edits and their undo', () => {
  it('create copies the latest appointment of the client, and undo cancels it', async () => {
    const before = await visible();
    const mark = cloud.calls.length;
    const r = await createAppointment(deps(), 'c-velna', 'Velna', '2026-03-20', 660);
    expect(r.ok).toBe(true);
    const created = (await rows()).appointments.find((a) => (a as { date_key: string }).date_key === '2026-03-20') as Record<string, unknown>;
    expect(created).toMatchObject({ therapist_id: userId, start_min: 660, duration_min: 50, mode: 'offline', location: 'Room 4', price: 80, status: 'confirmed', recurrence: null });
    expect(await visible()).not.toEqual(before);
    if (r.ok) expect(await r.undo()).toBe(true);
    expect(await visible()).toEqual(before);
    for (const w of writesSince(mark)) if (w.method !== 'POST') expect(w.query).toContain(`therapist_id=eq.${userId}`);
  });

  it('a weekly series is stored with its rule and repeats on later weeks', async () => {
    const r = await createAppointment(deps(), 'c-velna', 'Velna', '2026-03-19', 630, WEEKLY);
    expect(r.ok).toBe(true);
    const created = (await rows()).appointments.find((a) => (a as { date_key: string }).date_key === '2026-03-19') as Record<string, unknown>;
    expect(created).toMatchObject({ start_min: 630, recurrence: { kind: 'weekly', end: 'never' } });
    const loaded = await loadSchedule(sb, userId);
    const days = expand(loaded.data, '2026-03-18', '2026-04-03').filter((o) => o.startMin === 630).map((o) => o.dateKey);
    expect(days).toEqual(['2026-03-19', '2026-03-26', '2026-04-02']);
  });

  it('moving a single appointment updates it in place; undo restores date and time', async () => {
    const before = await rows();
    const r = await moveAppointment(deps(), await occurrence('c-velna', '2026-03-13'), '2026-03-16', 720, 'this');
    expect(r.ok).toBe(true);
    const moved = (await rows()).appointments.find((a) => (a as { id: string }).id === 'single-velna');
    expect(moved).toMatchObject({ date_key: '2026-03-16', start_min: 720 });
    if (r.ok) expect(await r.undo()).toBe(true);
    expect(await rows()).toEqual(before);
  });

  it('moving one occurrence inserts the one-off before hiding the occurrence; undo brings the schedule back', async () => {
    const before = await visible();
    const mark = cloud.calls.length;
    const r = await moveAppointment(deps(), await occurrence('c-velna', '2026-03-12'), '2026-03-14', 600, 'this');
    expect(r.ok).toBe(true);
    const writes = writesSince(mark).map((w) => `${w.method} ${w.table}`);
    expect(writes).toEqual(['POST appointments', 'POST appointment_instance_overrides']);
    const after = await visible();
    expect(after.some((o) => o.dateKey === '2026-03-12' && o.clientId === 'c-velna')).toBe(false);
    expect(after.some((o) => o.dateKey === '2026-03-14' && o.startMin === 600)).toBe(true);
    if (r.ok) expect(await r.undo()).toBe(true);
    expect(await visible()).toEqual(before);
  });

  it('moving the whole series shifts it; undo restores the saved series', async () => {
    const before = await rows();
    const r = await moveAppointment(deps(), await occurrence('c-velna', '2026-03-12'), '2026-03-13', 540, 'all');
    expect(r.ok).toBe(true);
    const after = await visible();
    const weeklyAfter = after.filter((o) => o.instanceId.startsWith('weekly-velna@'));
    expect(weeklyAfter.length).toBeGreaterThan(0);
    expect(weeklyAfter.every((o) => o.startMin === 540)).toBe(true);
    expect(weeklyAfter.map((o) => o.dateKey)).toContain('2026-03-20');
    expect(weeklyAfter.map((o) => o.dateKey)).not.toContain('2026-03-19');
    if (r.ok) expect(await r.undo()).toBe(true);
    expect(await rows()).toEqual(before);
  });

  it.each([
    ['one occurrence of a series', '2026-03-12', 'this' as const],
    ['a series from an occurrence on', '2026-03-19', 'all' as const],
    ['a single appointment', '2026-03-13', 'this' as const],
  ])('cancelling %s and undoing it leaves the schedule as before', async (_name, day, scope) => {
    const before = await visible();
    const r = await cancelAppointment(deps(), await occurrence('c-velna', day), scope);
    expect(r.ok).toBe(true);
    const after = await visible();
    expect(after.some((o) => o.dateKey === day && o.clientId === 'c-velna')).toBe(false);
    if (scope === 'all') expect(after.some((o) => o.dateKey > day && o.clientId === 'c-velna' && o.instanceId.startsWith('weekly'))).toBe(false);
    if (r.ok) expect(await r.undo()).toBe(true);
    expect(await visible()).toEqual(before);
  });

  it('an occurrence that changed meanwhile is gone', async () => {
    const occ = await occurrence('c-velna', '2026-03-13');
    await sb.from('appointments').update({ date_key: '2026-03-27' }).eq('id', 'single-velna').eq('therapist_id', userId);
    expect(await moveAppointment(deps(), occ, '2026-03-16', 600, 'this')).toEqual({ ok: false, reason: 'gone' });
    expect(await cancelAppointment(deps(), occ, 'this')).toEqual({ ok: false, reason: 'gone' });
  });
});

describe('a failure on the second write', () => {
  it('a move whose hiding write fails leaves every row as it was', async () => {
    const before = await rows();
    await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: 'appointment_instance_overrides', method: 'POST' }) });
    const r = await moveAppointment(deps(), await occurrence('c-velna', '2026-03-12'), '2026-03-14', 600, 'this');
    expect(r).toEqual({ ok: false, reason: 'failed' });
    expect(await rows()).toEqual(before);
  });

  it('archiving a client whose second removal fails leaves the schedule unchanged', async () => {
    cloud.tables.seed('appointments', userId, [row(series({ id: 'later-velna', dateKey: '2026-04-02', startMin: 600 }))]);
    const before = await rows();
    await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: 'appointments', method: 'PATCH', skip: 1 }) });
    await expect(clearUpcoming(deps(), 'c-velna')).rejects.toThrow();
    expect(await rows()).toEqual(before);
  });
});

describe('archiving and its undo', () => {
  it('removes the upcoming appointments and puts back exactly those', async () => {
    const before = await visible();
    const mark = cloud.calls.length;
    const restore = await clearUpcoming(deps(), 'c-velna');
    const after = await visible();
    expect(after.filter((o) => o.clientId === 'c-velna' && o.dateKey > '2026-03-11')).toEqual([]);
    expect(after.filter((o) => o.clientId === 'c-anna')).toEqual(before.filter((o) => o.clientId === 'c-anna'));
    expect(await restore()).toBe(true);
    expect(await visible()).toEqual(before);
    const writes = writesSince(mark);
    expect(writes.length).toBeGreaterThan(0);
    for (const w of writes) if (w.method !== 'POST') expect(w.query).toContain(`therapist_id=eq.${userId}`);
  });
});
