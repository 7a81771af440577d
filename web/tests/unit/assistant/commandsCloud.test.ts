// Client commands run through the action lifecycle against the fake cloud.
import { beforeEach, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { ActionStore, type ActionMessage } from '@/features/assistant/commands/actionStore';
import { ClientCache } from '@/features/assistant/commands/caches';
import type { CommandContext } from '@/features/assistant/commands/types';
import { seriesToRow } from '@/features/schedule/api/rows';
import { clearUpcoming } from '@/features/assistant/skills/scheduleOps';
import { loadSchedule } from '@/features/schedule/api/service';
import { getStrings } from '@/i18n';
import { type FakeCloud, METHODOLOGIES, NOW, fullResolver, makeContext, plain, skillsDeps, withFakeCloud } from './harness';

let cloud: FakeCloud;
let sb: SupabaseClient;
let userId: string;
let nextId = 0;
const events: Array<[string, Record<string, unknown>]> = [];

function store(): ActionStore {
  return new ActionStore({
    strings: () => getStrings('en').vaxoAssistant,
    surface: () => 'client',
    online: () => true,
    locale: () => 'en',
    dialog: { isOpen: () => true, open: () => undefined, close: () => undefined, pinned: () => false },
    flash: () => undefined,
    track: (e, p) => void events.push([e, p]),
    submitFeedback: async () => null,
    nextId: () => (nextId += 1),
  });
}

async function context(line: string): Promise<CommandContext> {
  const cache = new ClientCache(() => sb, () => NOW);
  const ctx = makeContext({ line });
  return {
    ...ctx,
    cloud: sb,
    clients: await cache.get(),
    methodologies: METHODOLOGIES,
    app: {
      ...ctx.app,
      clearUpcoming: (clientId) => clearUpcoming({ cloud: sb, userId, now: () => NOW, timeZone: 'UTC' }, clientId),
    },
  };
}

async function run(line: string, option?: string): Promise<{ s: ActionStore; msg: ActionMessage }> {
  const ctx = await context(line);
  const action = await fullResolver(skillsDeps()).resolve(line, ctx);
  expect(action, line).not.toBeNull();
  const s = store();
  const id = s.show(line, action!);
  await s.confirm(id, option);
  return { s, msg: s.message(id)! };
}

const client = (id: string) => cloud.tables.table('clients').find((r) => r.id === id);
const clientWrites = (mark: number) => cloud.calls.slice(mark).filter((c) => c.kind === 'table' && c.table === 'clients' && c.method === 'PATCH');

withFakeCloud((s) => ({ cloud, sb, userId } = s));
beforeEach(() => {
  cloud.tables.table('clients').splice(0);
  cloud.tables.table('appointments').splice(0);
  cloud.tables.seed('clients', userId, [
    { id: 'v', therapist_id: userId, display_name: 'Velna', archived_at: null, is_demo: false, methodology_id: null, manual_pattern_notes: 'Likes tea' },
    { id: 'a', therapist_id: userId, display_name: 'Anna K.', archived_at: null, is_demo: false, methodology_id: 'm-cbt', manual_pattern_notes: null },
  ]);
});

describe('client commands', () => {
  it('rename waits for "Do it", writes the row of this therapist and undoes back to the old name', async () => {
    const ctx = await context('rename Velna to Velna K.');
    const action = await fullResolver(skillsDeps()).resolve(ctx.line, ctx);
    const s = store();
    const id = s.show(ctx.line, action!);
    expect(s.message(id)?.status).toBe('pending');
    expect(client('v')?.display_name).toBe('Velna');
    const mark = cloud.calls.length;
    await s.confirm(id);
    expect(s.message(id)).toMatchObject({ status: 'done', canUndo: true });
    expect(plain(s.message(id)?.resultText)).toBe('Done: the client is now “Velna K.”');
    expect(client('v')?.display_name).toBe('Velna K.');
    expect(await s.undo(id)).toBe(true);
    expect(s.message(id)?.status).toBe('undone');
    expect(client('v')?.display_name).toBe('Velna');
    const writes = clientWrites(mark);
    expect(writes).toHaveLength(2);
    for (const w of writes) expect(w.query).toContain(`therapist_id=eq.${userId}`);
  });

  it('describe appends a line and undo writes the old value back', async () => {
    const { s, msg } = await run("add to Velna's description: afraid of lifts");
    expect(msg.status).toBe('done');
    expect(client('v')?.manual_pattern_notes).toBe('Likes tea\nafraid of lifts');
    await s.undo(msg.id);
    expect(client('v')?.manual_pattern_notes).toBe('Likes tea');
  });

  it('the methodology write carries the therapist filter', async () => {
    const mark = cloud.calls.length;
    const { s, msg } = await run('use gestalt for Velna');
    expect(msg.status).toBe('done');
    expect(client('v')?.methodology_id).toBe('m-gestalt');
    await s.undo(msg.id);
    expect(client('v')?.methodology_id).toBeNull();
    const writes = clientWrites(mark);
    expect(writes).toHaveLength(2);
    for (const w of writes) expect(w.query).toContain(`therapist_id=eq.${userId}`);
  });

  it('archive clears upcoming appointments and undo brings the client and the appointments back', async () => {
    cloud.tables.seed('appointments', userId, [
      { ...seriesToRow({ id: 'next-v', kind: 'appointment', clientId: 'v', clientName: 'Velna', dateKey: '2026-03-20', startMin: 600, durationMin: 50, status: 'confirmed', mode: 'online', location: null, videoLink: null, price: null, recurrence: null, timeZone: 'UTC', sessionId: null, createdAtMs: 0 }, userId), deleted_at: null },
    ]);
    const { s, msg } = await run('archive Velna');
    expect(msg.status).toBe('done');
    expect(plain(msg.resultText)).toBe('Done: “Velna” is archived');
    expect(client('v')?.archived_at).toBe(new Date(NOW).toISOString());
    expect((await loadSchedule(sb, userId)).data.appointments.map((a) => a.id)).toEqual([]);
    expect(await s.undo(msg.id)).toBe(true);
    expect(client('v')?.archived_at).toBeNull();
    expect((await loadSchedule(sb, userId)).data.appointments.map((a) => a.id)).toEqual(['next-v']);
  });

  it('a refused write fails the card and changes nothing', async () => {
    await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ table: 'clients', method: 'PATCH' }) });
    const { msg } = await run('rename Velna to Vee');
    expect(msg).toMatchObject({ status: 'failed', canUndo: false });
    expect(plain(msg.resultText)).toBe("That didn't work. Try again or do it by hand.");
    expect(client('v')?.display_name).toBe('Velna');
  });

  it('a row of another therapist is never changed', async () => {
    cloud.tables.table('clients').find((r) => r.id === 'v').therapist_id = 'someone-else';
    const { msg } = await run('rename Velna to Vee');
    expect(msg.status).toBe('failed');
    expect(client('v')?.display_name).toBe('Velna');
  });
});

describe('the example client in a Russian interface', () => {
  it('is Велна to the grammar and on the cards; other names stay', async () => {
    const { displayClients } = await import('@/features/assistant/commands/caches');
    const clients = displayClients(
      [
        { id: 'demo', name: 'Velna (example)', archived: false, isDemo: true, methodologyId: null },
        { id: 'real', name: 'Velna', archived: false, isDemo: false, methodologyId: null },
      ],
      'ru',
    );
    expect(clients.map((c) => c.name)).toEqual(['Велна', 'Velna']);
    const ctx = { ...makeContext({ locale: 'ru', clients, scope: { kind: 'practice' } }), line: 'заархивируй Велну' };
    const action = await fullResolver(skillsDeps()).resolve(ctx.line, ctx);
    expect(action?.id).toBe('archive_client.demo');
    expect(displayClients([{ id: 'demo', name: 'Velna (example)', archived: false, isDemo: true, methodologyId: null }], 'en')[0].name).toBe('Velna (example)');
  });
});
