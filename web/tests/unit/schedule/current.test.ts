import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { RecordingTargetHandoff, lookupCurrentClient } from '@/features/schedule/api/currentClient';
import { sendSteps } from '@/features/schedule/api/service';
import { deviceTimeZone, nowMinute, todayKey } from '@/features/schedule/lib/dates';
import { clearUpcomingForClient, create } from '@/features/schedule/lib/mutations';
import { expand } from '@/features/schedule/lib/recurrence';
import { data, rule, series } from './fixtures';
import { signedInClient } from '../helpers';

let cloud: Awaited<ReturnType<typeof startFakeCloud>>;
let k = 0;
beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());

async function signedIn(delayAppointments = 0): Promise<{ client: SupabaseClient; userId: string }> {
  const slow: typeof fetch = async (input, init) => {
    if (delayAppointments && String(input).includes('/rest/v1/appointments')) await new Promise((r) => setTimeout(r, delayAppointments));
    return fetch(input, init);
  };
  return signedInClient(cloud, { auth: { storageKey: `current-${(k += 1)}` }, global: { fetch: slow } });
}

describe('current client lookup', () => {
  it('finds the client of the appointment held now; a schedule slower than 1.5 s gives none', async () => {
    const { client, userId } = await signedIn();
    const now = Date.now();
    const zone = deviceTimeZone();
    const minute = nowMinute(now, zone);
    await client.from('clients').insert({ id: 'cur-1', therapist_id: userId, display_name: 'Nina', is_demo: false, archived_at: null });
    const m = create(data(), { ...series({ clientId: 'cur-1', clientName: 'Nina', dateKey: todayKey(now, zone), startMin: Math.max(0, minute - 5), durationMin: 50 }) }, { nowMs: () => now, newId: () => 'cur-appt' });
    await sendSteps(client, userId, m.steps);
    expect(await lookupCurrentClient(client, { nowMs: now, zone })).toMatchObject({ id: 'cur-1', displayName: 'Nina' });
    expect(await lookupCurrentClient(client, { nowMs: now + 3 * 3600_000, zone })).toBeNull();
    const { client: slow } = await signedIn(2000);
    // The slow schedule would name Nina after 2 s; none means the lookup gave up first.
    expect(await lookupCurrentClient(slow, { nowMs: now, zone })).toBeNull();
  });

  it('without a session there is no answer', async () => {
    const anon = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, storageKey: 'anon-current' } });
    expect(await lookupCurrentClient(anon)).toBeNull();
  });
});

describe('recording target hand-off', () => {
  it('taken once, valid for 30 s', () => {
    let t = 0;
    const h = new RecordingTargetHandoff(() => t);
    h.remember('c1');
    t = 30_000;
    expect(h.take()).toBe('c1');
    expect(h.take()).toBeNull();
    h.remember('c2');
    t += 30_001;
    expect(h.take()).toBeNull();
  });
});

describe('clearing a client’s upcoming appointments', () => {
  it('later singles and series go, running series end with today, others stay', () => {
    const d = data({
      appointments: [
        series({ id: 'past', dateKey: '2026-03-01' }),
        series({ id: 'today', dateKey: '2026-03-10' }),
        series({ id: 'later', dateKey: '2026-03-12' }),
        series({ id: 'laterSeries', dateKey: '2026-03-11', recurrence: rule() }),
        series({ id: 'running', dateKey: '2026-02-02', recurrence: rule() }),
        series({ id: 'ended', dateKey: '2026-01-05', recurrence: rule({ end: 'on', untilDateKey: '2026-02-01' }) }),
        series({ id: 'other', clientId: 'c2', dateKey: '2026-03-20' }),
      ],
    });
    let n = 0;
    const m = clearUpcomingForClient(d, 'c1', '2026-03-10', Date.UTC(2026, 2, 10, 12), () => `x${(n += 1)}`);
    expect(m.next.hiddenSeriesIds.sort()).toEqual(['later', 'laterSeries']);
    expect(m.next.seriesSplits.running).toEqual([{ id: 'x1', fromDateKey: '2026-03-11', deleted: true }]);
    expect(m.next.seriesSplits.ended).toBeUndefined();
    expect(m.steps.map((s) => s.write.op).sort()).toEqual(['insert-split', 'set-appointment-deleted', 'set-appointment-deleted']);
    const left = expand(m.next, '2026-03-01', '2026-04-30').map((o) => o.seriesId);
    expect(new Set(left)).toEqual(new Set(['past', 'today', 'running', 'other']));
    expect(expand(m.next, '2026-03-11', '2026-04-30').map((o) => o.seriesId)).toEqual(['other']);
  });
});
