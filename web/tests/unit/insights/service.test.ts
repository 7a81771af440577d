// @vitest-environment node
// The insights reads and marks against the fake cloud.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { episodeFromRow, loadMarks, loadStats, storeMark } from '@/features/insights/api/service';
import { failNext, signedInClient } from '../helpers';

let cloud: Awaited<ReturnType<typeof startFakeCloud>>;
beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());

const fail = (body: { table: string; method: string; times: number }) => failNext(cloud, body);

describe('insights service', () => {
  it('reads the statistics of 364 days joined with their sessions, and only its own', async () => {
    const { client } = await signedInClient(cloud, { auth: { storageKey: 'ins-a' } }, 'fresh@vantor.test');
    const other = await signedInClient(cloud, { auth: { storageKey: 'ins-b' } }, 'new@vantor.test');
    await client.from('sessions').insert([
      { id: 'is-edge', client_id: 'k1', session_date: '2025-12-18', created_at: '2025-12-18T09:00:00Z' },
      { id: 'is-old', client_id: 'k1', session_date: '2025-12-17', created_at: '2025-12-17T09:00:00Z' },
      { id: 'is-new', client_id: 'k2', session_date: '2026-12-16', created_at: '2026-12-16T09:00:00Z' },
    ]);
    await client.from('session_insights').insert([
      { session_id: 'is-edge', status: 'ready', skip_reason: null, duration_seconds: 3000, stats: { sh: 31, dc: { o: 4 } } },
      { session_id: 'is-old', status: 'ready', duration_seconds: 3000, stats: { sh: 40 } },
      { session_id: 'is-new', status: 'pending_llm', skip_reason: 'supervision', duration_seconds: null, stats: null },
    ]);
    await other.client.from('sessions').insert({ id: 'is-other', client_id: 'k9', session_date: '2026-12-10' });
    await other.client.from('session_insights').insert({ session_id: 'is-other', status: 'ready', stats: { sh: 1 } });

    const rows = await loadStats(client, '2026-12-17');
    expect(rows.sort((a, b) => a.id.localeCompare(b.id))).toEqual([
      { id: 'is-edge', clientId: 'k1', date: '2025-12-18', createdAt: '2025-12-18T09:00:00Z', status: 'ready', skipReason: null, durationSeconds: 3000, stats: { sh: 31, dc: { o: 4 } } },
      { id: 'is-new', clientId: 'k2', date: '2026-12-16', createdAt: '2026-12-16T09:00:00Z', status: 'pending_llm', skipReason: 'supervision', durationSeconds: 0, stats: null },
    ]);
  });

  it('stores a hidden example once, shows it again, and reports a failed store', async () => {
    const { client, userId } = await signedInClient(cloud, { auth: { storageKey: 'ins-c' } }, 'demo@vantor.test');
    const mark = { sessionId: 's-1', exampleKey: 'dx:o:12:04' };
    await storeMark(client, userId, mark, true);
    await storeMark(client, userId, mark, true);
    expect(await loadMarks(client)).toEqual([mark]);
    await storeMark(client, userId, mark, false);
    expect(await loadMarks(client)).toEqual([]);
    await fail({ table: 'insights_example_marks', method: 'POST', times: 1 });
    await expect(storeMark(client, userId, mark, true)).rejects.toMatchObject({ code: 'insights_mark_failed' });
    expect(await loadMarks(client)).toEqual([]);
  });

  it.each([
    [{ id: 7, session_id: 's', t_start: 65, rejected: true, you_text: 'y' }, { id: '7', sessionId: 's', start: 65, rejected: true, you: 'y', before: '', clientId: null }],
    [{ id: 'e', session_id: 's', t_start: 'x', session_date: '2026-01-02T00:00:00Z' }, { id: 'e', start: 0, rejected: false, date: '2026-01-02' }],
    [{ session_id: 's' }, null],
    [{ id: 'e' }, null],
  ])('reads an episode row %j', (row, want) => {
    const got = episodeFromRow(row);
    if (want === null) expect(got).toBeNull();
    else expect(got).toMatchObject(want);
  });
});
