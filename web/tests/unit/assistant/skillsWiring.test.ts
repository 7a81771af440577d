// The main window's command wiring with the skills in it, against the fake cloud: a skills line
// becomes the skills' card (not the near-miss fallback), runs against the signed-in user's rows,
// and the schedule commands follow the user's schedule section switch.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getSupabaseClient, resetCloudForTests } from '@/cloud/client';
import { createConversation } from '@/features/assistant/conversation/wire';
import type { ActionMessage } from '@/features/assistant/commands/actionStore';
import { wireCommands, type CommandWiring, type CommandWiringDeps } from '@/features/assistant/dock/commandWiring';
import type { RecordingClient } from '@/features/recording/lib/types';
import { sectionSwitches } from '@/features/schedule';
import { serveFakeCloud, type FakeCloud } from '../helpers';
import { plain } from './harness';

let cloud: FakeCloud;
serveFakeCloud((c) => (cloud = c));

const FLAGS: Record<string, boolean> = { 'vantor-ask': true, 'vantor-ask-commands': true, 'vantor-vaxo-skills': true, 'vantor-schedule': true };

interface Wired {
  wiring: CommandWiring;
  uid: string;
  /** The card the line left in the thread. */
  send: (line: string) => Promise<ActionMessage>;
}

const open: Array<() => void> = [];

async function wired(flags: Record<string, boolean> = FLAGS, over: Partial<CommandWiringDeps> = {}): Promise<Wired> {
  const sb = getSupabaseClient()!;
  const { data } = await sb.auth.signInWithPassword({ email: 'demo@vantor.test', password: 'demo-password' });
  const uid = data.user!.id;
  let layer: CommandWiring['commands'] | null = null;
  const flag = (n: string) => flags[n] === true;
  const store = createConversation({ userId: () => uid, flag, track: () => undefined, locale: () => 'en', commands: (line, scope) => layer!(line, scope) });
  const wiring = wireCommands({ store, flag, track: () => undefined, locale: 'en', userId: uid, navigate: () => undefined, ...over });
  layer = wiring.commands;
  open.push(() => {
    wiring.dispose();
    store.dispose();
  });
  const send = async (line: string) => {
    const cards = () => wiring.actions.messages.filter((m) => m.role === 'action');
    const before = cards().length;
    expect(await wiring.commands(line, null), line).toBe(true);
    expect(cards().length, line).toBe(before + 1);
    return wiring.actions.message(cards().at(-1)!.id)!;
  };
  return { wiring, uid, send };
}

const profile = (uid: string) => cloud.tables.table('therapist_profiles').find((r) => r.id === uid)!;

beforeEach(() => sectionSwitches.reset());
afterEach(() => {
  for (const close of open.splice(0)) close();
  sectionSwitches.reset();
  resetCloudForTests();
});

describe('the skills in the main window’s command wiring', () => {
  it('a plan point for a client is the skills’ card, and “Do it” adds it to that client’s latest note', async () => {
    const { wiring, uid, send } = await wired();
    cloud.tables.seed('sessions', uid, [{ id: 's-anna', client_id: 'client-2', session_date: '2026-12-20', status: 'ready', note_status: 'ready', created_at: '2026-12-20T10:00:00Z' }]);
    const card = await send('remind me next time to ask Anna about her sister');
    expect(card.commandId).toBe('plan_point');
    expect(plain(card.title)).toBe('Add to the next session plan with “Anna K.”: “Ask about her sister”?');
    await wiring.actions.confirm(card.id);
    expect(wiring.actions.message(card.id)).toMatchObject({ status: 'done', canUndo: true });
    const rows = cloud.tables.table('note_points').filter((r) => r.session_id === 's-anna');
    expect(rows).toEqual([expect.objectContaining({ therapist_id: uid, block_key: 'nextPlan', text: 'Ask about her sister' })]);
  });

  it('an appointment line becomes the create card, and “Do it” writes the appointment for that client', async () => {
    const { wiring, uid, send } = await wired();
    const card = await send('schedule a session with Anna on 15 march 2099 at 10:00');
    expect(card.commandId).toBe('schedule_create');
    const before = cloud.tables.table('appointments').length;
    await wiring.actions.confirm(card.id);
    expect(wiring.actions.message(card.id)?.status).toBe('done');
    const added = cloud.tables.table('appointments').slice(before);
    expect(added).toEqual([expect.objectContaining({ therapist_id: uid, client_id: 'client-2' })]);
  });

  it('without the skills flag the same line is not the skills’ card', async () => {
    const { wiring } = await wired({ ...FLAGS, 'vantor-vaxo-skills': false });
    await wiring.commands('remind me next time to ask Anna about her sister', null);
    expect(wiring.actions.messages.map((m) => wiring.actions.message(m.id)?.commandId)).not.toContain('plan_point');
  });

  it.each([
    [true, 'schedule_create', 'nav.schedule'],
    [false, 'schedule.off', 'nav.schedule_off'],
  ])('with the schedule section switched %s the schedule commands answer %s and %s', async (on, create, nav) => {
    const sb = getSupabaseClient()!;
    const { data } = await sb.auth.signInWithPassword({ email: 'demo@vantor.test', password: 'demo-password' });
    profile(data.user!.id).schedule_section_enabled = on;
    const { send } = await wired();
    await vi.waitFor(() => expect(sectionSwitches.state.schedule).toBe(on));
    expect((await send('schedule a session with Anna on 15 march 2099 at 10:00')).commandId).toBe(create);
    expect((await send('open the schedule')).commandId).toBe(nav);
  });

  // In a browser the recording goes through the page's road: handed to the desktop program when the
  // gate lets it, and nothing at all when the gate showed its dialog instead.
  it.each([
    [true, ['client-2']],
    [false, []],
  ])('a start line in a browser with the gate open %s hands off %j', async (possible, handedOff) => {
    const handOffs: string[] = [];
    const recorded: RecordingClient[] = [];
    const paths: string[] = [];
    const road = {
      record: async (c: RecordingClient) => void recorded.push(c),
      handOff: async (clientId: string) => (handOffs.push(clientId), 'app' as const),
    };
    const { wiring, send } = await wired(FLAGS, { browser: async () => ({ road, possible: async () => possible }), navigate: (p) => void paths.push(p) });
    const card = await send('start recording with Anna');
    expect(card.commandId).toBe('start_recording');
    await wiring.actions.confirm(card.id);
    expect(wiring.actions.message(card.id)?.status).toBe('done');
    expect(handOffs).toEqual(handedOff);
    expect(recorded).toEqual([]);
    // The recording runs in the desktop program, so this page stays where it is.
    expect(paths).toEqual([]);
  });
});
