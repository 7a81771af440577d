// The client history behind the quick-start ranking, read from the fake cloud.
import { beforeAll, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { serveFakeCloud, signedInClient, type FakeCloud } from './helpers';
import { loadHistories } from '@/features/quickStart/lib/suggest';

let cloud: FakeCloud;
let sb: SupabaseClient;
serveFakeCloud((c) => (cloud = c));

const local = (y: number, m: number, d: number, h: number, min: number) => new Date(y, m - 1, d, h, min);

beforeAll(async () => {
  const signed = await signedInClient(cloud);
  sb = signed.client;
  const uid = signed.userId;
  cloud.tables.seed('clients', uid, [
    { id: 'h-1', name: 'Ilse', is_demo: false, created_at: '2026-01-05T09:00:00Z', archived_at: null },
    { id: 'h-demo', name: 'Example', is_demo: true, created_at: '2026-01-05T09:00:00Z', archived_at: null },
  ]);
  const session = (id: string, over: Record<string, unknown>) => ({ id, client_id: 'h-1', is_demo: false, capture_source: 'recording', ...over });
  cloud.tables.seed('sessions', uid, [
    // Began at 18:00 the same day: a timed start.
    session('h-s1', { session_date: '2026-12-10', created_at: local(2026, 12, 10, 18, 50).toISOString() }),
    // Began the evening before its date: only the day counts.
    session('h-s2', { session_date: '2026-12-04', created_at: local(2026, 12, 4, 0, 30).toISOString() }),
    // An uploaded file has no start to speak of.
    session('h-s3', { session_date: '2026-11-26', created_at: local(2026, 11, 26, 18, 50).toISOString(), capture_source: 'upload' }),
    session('h-s4', { session_date: '2026-12-11', created_at: local(2026, 12, 11, 18, 50).toISOString(), is_demo: true }),
    session('h-s5', { session_date: '2026-05-01', created_at: local(2026, 5, 1, 18, 50).toISOString() }),
  ]);
  cloud.tables.seed('transcripts', uid, [
    { id: 't-1', session_id: 'h-s1', duration_seconds: 3000 },
    { id: 't-2', session_id: 'h-s2', duration_seconds: 3600 },
    { id: 't-3', session_id: 'h-s3', duration_seconds: 3000 },
  ]);
});

describe('quick-start client history', () => {
  it('a recording\'s transcript length places its start; demo rows and old sessions stay out', async () => {
    const histories = await loadHistories(sb, local(2026, 12, 17, 12, 0).getTime());
    const h = histories.find((x) => x.clientId === 'h-1')!;
    expect(histories.some((x) => x.clientId === 'h-demo')).toBe(false);
    expect(h.timedStarts).toEqual([local(2026, 12, 10, 18, 0).getTime()]);
    expect(h.untimedDays).toEqual(['2026-12-04', '2026-11-26']);
  });
});
