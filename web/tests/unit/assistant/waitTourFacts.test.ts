// @vitest-environment node
// What the wait tour reads: its counts, counted by the cloud and never read row by row, and the
// processing session's client name, from the dock's list before the cloud.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { nameOf, waitFacts } from '@/features/assistant/news/waitTourLive';
import { failNext, signedInClient } from '../helpers';

let cloud: Awaited<ReturnType<typeof startFakeCloud>>;
let client: SupabaseClient;
let userId: string;
const methods: string[] = [];
// The cloud writes microseconds; the tour knows the processing session's start to the millisecond.
const STARTED = '2026-06-20T12:00:00.123456Z';
const UP_TO = Date.parse(STARTED);
const FLAGS = { scheduleOn: true, insightsOn: false };

beforeAll(async () => {
  cloud = await startFakeCloud();
  const record: typeof fetch = (input, init) => {
    if (String(input).includes('/rest/v1/sessions')) methods.push((init?.method ?? 'GET').toUpperCase());
    return fetch(input, init);
  };
  ({ client, userId } = await signedInClient(cloud, { auth: { storageKey: 'wait-facts' }, global: { fetch: record } }, 'fresh@vantor.test'));
  const row = (id: string, created_at: string, note_status: string | null, is_demo = false) => ({ id, client_id: 'k1', session_date: created_at.slice(0, 10), created_at, note_status, is_demo });
  const { error } = await client.from('sessions').insert([
    row('wf-1', '2026-06-20T10:00:00.000001Z', 'ready'),
    row('wf-2', '2026-06-20T11:00:00Z', 'generating'),
    row('wf-3', STARTED, null),
    row('wf-4', '2026-06-20T12:00:00.124Z', 'ready'),
    row('wf-5', '2026-06-20T09:00:00Z', 'ready', true),
  ]);
  expect(error).toBeNull();
});
afterAll(async () => cloud.close());

describe('wait tour facts', () => {
  it.each([
    { name: 'up to the processing session, itself included to its microsecond', upTo: UP_TO, sessions: 3 },
    { name: 'all sessions outside processing', upTo: null, sessions: 4 },
    { name: 'before the first session', upTo: Date.parse('2026-06-20T09:59:59Z'), sessions: 0 },
  ])('$name', async ({ upTo, sessions }) => {
    methods.length = 0;
    const facts = await waitFacts(client, userId, upTo, FLAGS);
    // The example session never counts; finished notes count whenever they were made.
    expect(facts).toMatchObject({ sessions, finished: 2, scheduleOn: true, insightsOn: false });
    expect(methods).toEqual(['HEAD', 'HEAD']);
  });

  it.each([
    { table: 'sessions', method: 'HEAD' },
    { table: 'schedule_settings', method: 'GET' },
  ])('a failed read of $table leaves the facts unread', async ({ table, method }) => {
    await failNext(cloud, { table, method, times: 1 });
    expect(await waitFacts(client, userId, UP_TO, FLAGS)).toBeNull();
  });
});

describe('client name of a processed session', () => {
  const known = [
    { id: 'k1', name: 'Anna K.' },
    { id: 'k2', name: 'Велна' },
  ];
  it.each([
    { name: 'a client the dock lists: no cloud read', id: 'k2', read: 'Boris', expected: 'Велна', reads: 0 },
    { name: 'a client the dock does not list: read from the cloud', id: 'k3', read: 'Boris', expected: 'Boris', reads: 1 },
    { name: 'unknown to both', id: 'k3', read: null, expected: null, reads: 1 },
  ])('$name', async ({ id, read, expected, reads }) => {
    let asked = 0;
    const name = await nameOf(known, id, async () => {
      asked += 1;
      return read;
    });
    expect([name, asked]).toEqual([expected, reads]);
  });
});
