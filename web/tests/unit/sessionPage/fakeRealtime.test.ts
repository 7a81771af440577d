// The fake cloud's realtime channel with the real client library: joins, database changes filtered
// by row and owner, and the frame codec under it.
import { describe, expect, it, vi } from 'vitest';
import type { RealtimeChannel } from '@supabase/supabase-js';
import { SEEDED_SESSION_ID } from '../../../fakes/cloud/sessionSeed.mjs';
import { filterAdmits, readFrame, writeFrame } from '../../../fakes/cloud/realtime.mjs';
import { serveFakeCloud, signedInClient, type FakeCloud } from '../helpers';

describe('frames', () => {
  const masked = (text: string) => {
    const body = Buffer.from(text);
    const mask = Buffer.from([1, 2, 3, 4]);
    const len = body.length < 126 ? Buffer.from([0x80 | body.length]) : Buffer.from([0x80 | 126, body.length >> 8, body.length & 0xff]);
    return Buffer.concat([Buffer.from([0x81]), len, mask, Buffer.from(body.map((b, i) => b ^ mask[i & 3]))]);
  };
  it.each([['short', 'hi'], ['two-byte length', 'x'.repeat(300)]])('reads a masked client frame (%s)', (_n, text) => {
    const f = readFrame(masked(text));
    expect(f && { op: f.opcode, fin: f.fin, text: f.payload.toString() }).toEqual({ op: 1, fin: true, text });
  });
  it('waits for a whole frame and reads two in a row', () => {
    const two = Buffer.concat([masked('one'), masked('two')]);
    expect(readFrame(two.subarray(0, 5))).toBeNull();
    const first = readFrame(two);
    expect(first?.payload.toString()).toBe('one');
    expect(readFrame(two, first?.next)?.payload.toString()).toBe('two');
  });
  it.each([[5], [200], [70_000]])('writes an unmasked frame of %i bytes that reads back', (n) => {
    const f = readFrame(writeFrame(1, 'y'.repeat(n)));
    expect(f?.payload.length).toBe(n);
  });
  it.each([
    [null, { id: 'a' }, true],
    ['id=eq.a', { id: 'a' }, true],
    ['id=eq.a', { id: 'b' }, false],
    ['session_id=eq.s1', { session_id: null }, false],
    ['id=neq.a', { id: 'b' }, false],
  ])('filter %s on %j admits: %s', (filter, row, want) => {
    expect(filterAdmits(filter, row)).toBe(want);
  });
});

let cloud: FakeCloud;
serveFakeCloud((c) => {
  cloud = c;
});

function join(channel: RealtimeChannel): Promise<{ status: string; live: boolean }> {
  let live = false;
  channel.on('system', {}, (m: { extension?: string; status?: string }) => {
    if (m.extension === 'postgres_changes') live = m.status === 'ok';
  });
  return new Promise((resolve) =>
    channel.subscribe((status) => {
      if (status !== 'SUBSCRIBED') resolve({ status, live });
      else vi.waitFor(() => expect(live).toBe(true), { timeout: 5_000 }).then(() => resolve({ status, live }), () => resolve({ status, live }));
    }),
  );
}

describe('the realtime channel', { timeout: 30_000 }, () => {
  it('sends a session’s changes to its listeners and nothing of other rows or other users', async () => {
    const { client, userId } = await signedInClient(cloud);
    client.realtime.setAuth((await client.auth.getSession()).data.session?.access_token ?? null);
    const sessionEvents: string[] = [];
    const pointEvents: { type: string; id: unknown }[] = [];
    const channel = client
      .channel(`session-live:${SEEDED_SESSION_ID}:1`)
      .on('postgres_changes', { event: '*', schema: 'public', table: 'sessions', filter: `id=eq.${SEEDED_SESSION_ID}` }, (p) => sessionEvents.push(p.eventType))
      .on('postgres_changes', { event: '*', schema: 'public', table: 'note_points', filter: `session_id=eq.${SEEDED_SESSION_ID}` }, (p) =>
        pointEvents.push({ type: p.eventType, id: (p.new as { id?: unknown }).id ?? (p.old as { id?: unknown }).id }),
      );
    expect(await join(channel)).toEqual({ status: 'SUBSCRIBED', live: true });
    expect(cloud.realtimeChannels()).toBe(1);

    // Another user's change to a session never reaches this channel.
    const other = cloud.makeUser('other@vantor.test');
    cloud.tables.seed('sessions', other.id, [{ id: SEEDED_SESSION_ID.replace(/a1$/, 'ff'), therapist_id: other.id, status: 'ready' }]);
    const otherRow = cloud.tables.table('sessions').find((r: { id: string }) => r.id.endsWith('ff'));
    (cloud.tables as unknown as { edit: (n: string, r: object, p: object) => void }).edit('sessions', otherRow, { title: 'x' });

    await client.from('note_points').update({ text: 'Changed' }).eq('id', 'point-a1-6');
    await client.from('sessions').update({ title: 'Renamed' }).eq('id', SEEDED_SESSION_ID);
    // A point of another session of the same user is filtered out.
    await client.from('note_points').insert({ therapist_id: userId, session_id: 'another-session', block_key: 'x', text: 'elsewhere' });
    const { data: added } = await client.from('note_points').insert({ therapist_id: userId, session_id: SEEDED_SESSION_ID, block_key: 'x', text: 'here' }).select('id').single();

    await vi.waitFor(() => expect(pointEvents).toHaveLength(2), { timeout: 5_000 });
    expect(pointEvents).toEqual([
      { type: 'UPDATE', id: 'point-a1-6' },
      { type: 'INSERT', id: (added as { id: string }).id },
    ]);
    expect(sessionEvents).toEqual(['UPDATE']);

    await client.removeChannel(channel);
    await vi.waitFor(() => expect(cloud.realtimeChannels()).toBe(0), { timeout: 5_000 });
    await client.realtime.disconnect();
  });

  it('lets a join without a signed-in user in, and sends it no row', async () => {
    const { createClient } = await import('@supabase/supabase-js');
    const anon = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
    const seen: string[] = [];
    const channel = anon.channel('session-live:x:1').on('postgres_changes', { event: '*', schema: 'public', table: 'sessions' }, (p) => seen.push(p.eventType));
    expect((await join(channel)).status).toBe('SUBSCRIBED');
    // The owner listens to the same table: once its copy of the change arrives, the anonymous one would have too.
    const { client } = await signedInClient(cloud);
    client.realtime.setAuth((await client.auth.getSession()).data.session?.access_token ?? null);
    const owner: string[] = [];
    const own = client.channel('session-live:x:2').on('postgres_changes', { event: '*', schema: 'public', table: 'sessions' }, (p) => owner.push(p.eventType));
    expect((await join(own)).status).toBe('SUBSCRIBED');
    const row = cloud.tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID);
    (cloud.tables as unknown as { edit: (n: string, r: object, p: object) => void }).edit('sessions', row, { title: 'Seen by its owner only' });
    await vi.waitFor(() => expect(owner).toEqual(['UPDATE']), { timeout: 5_000 });
    expect(seen).toEqual([]);
    await client.removeChannel(own);
    await client.realtime.disconnect();
    await anon.removeChannel(channel);
    await anon.realtime.disconnect();
  });
});
