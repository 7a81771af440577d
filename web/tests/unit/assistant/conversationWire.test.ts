import { afterEach, describe, expect, it } from 'vitest';
import { getSupabaseClient, resetCloudForTests } from '@/cloud/client';
import { createConversation } from '@/features/assistant/conversation/wire';
import { serveFakeCloud, type FakeCloud } from '../helpers';

describe('the page conversation wired to the cloud', () => {
  let cloud: FakeCloud;
  serveFakeCloud((c) => (cloud = c));
  afterEach(() => resetCloudForTests());

  it('asks with the signed-in user’s token and stores the thread', async () => {
    const client = getSupabaseClient()!;
    const { data } = await client.auth.signInWithPassword({ email: 'demo@vantor.test', password: 'demo-password' });
    const uid = data.user!.id;
    const session = cloud.tables.visible('sessions', uid)[0];
    const store = createConversation({ userId: () => uid, flag: () => false, track: () => undefined, locale: () => 'en' });
    store.useScreen('client', { kind: 'client', clientId: session.client_id, clientName: 'C' });
    await store.send('Anything new?');
    expect(store.get().thread.messages.at(-1)).toMatchObject({ status: 'done', citations: [{ turnId: 't1' }] });
    await store.save();
    const ask = cloud.calls.filter((c) => c.kind === 'function' && c.name === 'ask_client').at(-1);
    expect(ask).toMatchObject({ userId: uid, body: { client_id: session.client_id, question: 'Anything new?', stream: true } });
    expect(cloud.tables.visible('ask_messages', uid).filter((r) => r.thread_id === store.get().thread.id)).toHaveLength(2);
    store.dispose();
  });

  it('fails with ask_failed when signed out, without calling the service', async () => {
    await getSupabaseClient()!.auth.signOut();
    const before = cloud.calls.filter((c) => c.name === 'ask_client').length;
    const store = createConversation({ userId: () => null, flag: () => false, track: () => undefined, locale: () => 'en' });
    store.useScreen('client', { kind: 'client', clientId: 'x', clientName: 'X' });
    await store.send('Q');
    expect(store.get().thread.messages.at(-1)).toMatchObject({ status: 'error', errorCode: 'ask_failed' });
    expect(cloud.calls.filter((c) => c.name === 'ask_client').length).toBe(before);
    store.dispose();
  });
});
