// Approaches are replaced insert-first: a failed write never leaves the therapist with fewer than before.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { replaceApproaches } from '@/features/onboarding/api/approaches';
import { signedInClient } from '../helpers';

let cloud: Awaited<ReturnType<typeof startFakeCloud>>;
let n = 0;

beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());

async function fail(method: string) {
  await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: 'user_methodologies', method, times: 1 }), headers: { 'content-type': 'application/json' } });
}

async function chosen(client: SupabaseClient, userId: string): Promise<string[]> {
  const r = await client.from('user_methodologies').select('methodology_id').eq('user_id', userId);
  return ((r.data ?? []) as Array<{ methodology_id: string }>).map((x) => x.methodology_id).sort();
}

async function start(initial: string[]) {
  const { client, userId } = await signedInClient(cloud, { auth: { storageKey: `appr-${(n += 1)}` } });
  expect(await replaceApproaches(client, userId, initial)).toBeNull();
  expect(await chosen(client, userId)).toEqual([...initial].sort());
  return { client, userId };
}

describe('replacing approaches', () => {
  it.each<[string, string[], string[]]>([
    ['a new set', ['method-cbt'], ['method-act', 'method-gestalt']],
    ['overlapping sets keep the shared one', ['method-cbt', 'method-act'], ['method-act', 'method-gestalt']],
    ['the same set twice in the list', ['method-cbt'], ['method-cbt', 'method-cbt']],
  ])('%s', async (_, before, after) => {
    const { client, userId } = await start(before);
    expect(await replaceApproaches(client, userId, after)).toBeNull();
    expect(await chosen(client, userId)).toEqual([...new Set(after)].sort());
  });

  it('a failed insert loses nothing: the old approaches stay', async () => {
    const { client, userId } = await start(['method-cbt']);
    await fail('POST');
    expect(await replaceApproaches(client, userId, ['method-act'])).not.toBeNull();
    expect(await chosen(client, userId)).toEqual(['method-cbt']);
  });

  it('a failed delete is reported and keeps both, never neither', async () => {
    const { client, userId } = await start(['method-cbt']);
    await fail('DELETE');
    expect(await replaceApproaches(client, userId, ['method-act'])).not.toBeNull();
    expect(await chosen(client, userId)).toEqual(['method-act', 'method-cbt']);
  });
});
