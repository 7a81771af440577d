// @vitest-environment node
// Saving approaches: added rows first, removed rows after; a failure leaves a superset, never nothing.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { saveApproaches } from '@/features/settings';
import { failNext, signedInClient } from '../helpers';

let cloud: Awaited<ReturnType<typeof startFakeCloud>>;
beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());

const fail = (body: { table: string; method: string; times: number }) => failNext(cloud, body);

describe('saving approaches', () => {
  it.each([
    ['all goes through', null, ['gestalt', 'act']],
    ['the insert fails: the old set stays', 'POST', ['cbt', 'gestalt']],
    ['the delete fails: both sets stay', 'DELETE', ['cbt', 'gestalt', 'act']],
  ])('%s', async (_, failing, want) => {
    const { client, userId } = await signedInClient(cloud, { auth: { storageKey: `appr-${failing}` } }, 'fresh@vantor.test');
    cloud.tables.table('user_methodologies').splice(0);
    cloud.tables.seed('user_methodologies', userId, [
      { id: 'um-1', user_id: userId, methodology_id: 'cbt' },
      { id: 'um-2', user_id: userId, methodology_id: 'gestalt' },
    ]);
    if (failing) await fail({ table: 'user_methodologies', method: failing, times: 1 });
    const saving = saveApproaches(client, userId, ['cbt', 'gestalt'], ['gestalt', 'act']);
    if (failing) await expect(saving).rejects.toMatchObject({ code: 'approaches_save_failed' });
    else await saving;
    const stored = cloud.tables.visible('user_methodologies', userId).map((r: { methodology_id: string }) => r.methodology_id);
    expect(stored.sort()).toEqual([...want].sort());
  });

  it('refuses an empty set without touching the stored one', async () => {
    const { client, userId } = await signedInClient(cloud, { auth: { storageKey: 'appr-empty' } }, 'fresh@vantor.test');
    cloud.tables.table('user_methodologies').splice(0);
    cloud.tables.seed('user_methodologies', userId, [{ id: 'um-3', user_id: userId, methodology_id: 'cbt' }]);
    await expect(saveApproaches(client, userId, ['cbt'], [])).rejects.toMatchObject({ code: 'approaches_empty' });
    expect(cloud.tables.visible('user_methodologies', userId)).toHaveLength(1);
  });
});
