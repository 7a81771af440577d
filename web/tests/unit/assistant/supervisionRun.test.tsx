// The supervision run through the main window's command wiring, against the fake cloud: a
// supervision line for a client calls the server function with that client and shows the case in
// the thread; failures show their texts; a line right after the case asks for a change to it.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen, within } from '@testing-library/react';
import { getSupabaseClient, resetCloudForTests } from '@/cloud/client';
import { getStrings } from '@/i18n';
import { MessageList } from '@/features/assistant/conversation/ConversationView';
import type { AnswerMessage } from '@/features/assistant/conversation/answer';
import type { ConversationStore } from '@/features/assistant/conversation/store';
import { createConversation } from '@/features/assistant/conversation/wire';
import { readStoredMessages } from '@/features/assistant/conversation/threads';
import { wireCommands, type CommandWiring } from '@/features/assistant/dock/commandWiring';
import { serveFakeCloud, type FakeCloud } from '../helpers';
import { plain } from './harness';

let cloud: FakeCloud;
serveFakeCloud((c) => (cloud = c));

const FLAGS: Record<string, boolean> = { 'vantor-ask': true, 'vantor-ask-commands': true, 'vantor-vaxo-skills': true };
const ANNA_SESSION = '5b1c6f3e-2a7d-4e0f-9c41-7d2e8a6b3f10';
const en = getStrings('en');

interface Wired {
  store: ConversationStore;
  wiring: CommandWiring;
  uid: string;
  tracked: Array<[string, Record<string, unknown>]>;
  /** The server function's calls made since the wiring was built. */
  calls: () => Array<Record<string, unknown>>;
}

const open: Array<() => void> = [];

async function wired(): Promise<Wired> {
  const sb = getSupabaseClient()!;
  const { data } = await sb.auth.signInWithPassword({ email: 'demo@vantor.test', password: 'demo-password' });
  const uid = data.user!.id;
  let layer: CommandWiring['commands'] | null = null;
  const flag = (n: string) => FLAGS[n] === true;
  const tracked: Wired['tracked'] = [];
  const track = (e: string, p: Record<string, unknown>) => void tracked.push([e, p]);
  const store = createConversation({ userId: () => uid, flag, track, locale: () => 'en', commands: (line, scope) => layer!(line, scope) });
  const wiring = wireCommands({ store, flag, track, locale: 'en', userId: uid, navigate: () => undefined });
  layer = wiring.commands;
  open.push(() => {
    wiring.dispose();
    store.dispose();
  });
  const from = cloud.calls.length;
  const calls = () => cloud.calls.slice(from).filter((c) => c.kind === 'function' && c.name === 'vaxo_supervision').map((c) => c.body as Record<string, unknown>);
  return { store, wiring, uid, tracked, calls };
}

/** A text as drawn, whatever spaces the typography put in. */
const as = (text: string) => (content: string, el?: Element | null) => plain(content) === plain(text) && (!el || el.children.length === 0);

/** Anna's processed sessions, newest first, as the fake cloud holds them. */
const annaReady = (uid: string): string[] =>
  cloud.tables
    .visible('sessions', uid)
    .filter((r) => r.client_id === 'client-2' && r.status === 'ready')
    .sort((a, b) => String(b.session_date).localeCompare(String(a.session_date)))
    .map((r) => r.id as string);

const answers = (store: ConversationStore) => store.get().thread.messages.filter((m): m is AnswerMessage => m.role === 'vaxo');

function draw(w: Wired) {
  const skills = en.vaxoAssistant.skills;
  render(
    <MessageList
      store={w.store}
      strings={en.vaxo.dialog}
      openLink={vi.fn()}
      openCitation={vi.fn()}
      actions={{ store: w.wiring.actions, strings: en.vaxoAssistant.cards, offline: en.vaxoAssistant.results.offline, failed: en.vaxoAssistant.results.failed }}
      supervision={{ note: skills.supervisionNote }}
      steps={{ strings: en.vaxoAssistant.steps, locale: 'en' }}
    />,
  );
  return within(screen.getByRole('log'));
}

const fail = (fn: string, status: number, code: string) =>
  fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify({ function: fn, status, body: { error: code, message: 'Failed.' } }), headers: { 'content-type': 'application/json' } });

afterEach(() => {
  cleanup();
  for (const close of open.splice(0)) close();
  resetCloudForTests();
});

describe('the supervision run in the main window', () => {
  it('a supervision line for a client calls the function with that client and shows the case with its warning', async () => {
    const w = await wired();
    const log = draw(w);
    await w.store.send('prepare a case for supervision about Anna, last 2 sessions');
    await vi.waitFor(() => expect(answers(w.store).at(-1)?.status).toBe('done'));
    expect(w.calls()).toEqual([
      expect.objectContaining({ client_id: 'client-2', session_id: null, sessions: 2, format: 'individual', request: 'prepare a case for supervision about Anna, last 2 sessions', language: 'en' }),
    ]);
    expect(w.calls()[0]).not.toHaveProperty('previous');
    const a = answers(w.store).at(-1)!;
    const drawnOn = annaReady(w.uid).slice(0, 2);
    expect(drawnOn).toHaveLength(2);
    expect(a.answer).toBe('**Case for supervision**\n[Local stand-in] Client C., 2 session(s): worry about work and poor sleep [t1].');
    expect(a).toMatchObject({ recipe: 'supervision_prep', steps: [{ key: 'supervision' }], citations: [expect.objectContaining({ turnId: 't1', sessionId: drawnOn[0] })] });
    expect(a.supervision).toEqual({ clientId: 'client-2', clientName: 'Anna K.', sessionId: null, sessions: 2, format: 'individual', sessionIds: drawnOn });
    expect(w.store.get().open).toBe(true);
    expect(log.getByText(as('Case for supervision'))).toBeTruthy();
    expect(log.getByText(as(en.vaxoAssistant.skills.supervisionNote))).toBeTruthy();
    expect(w.tracked.filter(([e]) => e.startsWith('vaxo_supervision'))).toEqual([
      ['vaxo_supervision_requested', { format: 'individual', sessions: 2, recipe: null }],
      ['vaxo_supervision_answered', { format: 'individual', citation_count: 1 }],
    ]);
    // The answer is stored with its request, so a resumed thread can still be changed.
    await vi.waitFor(() => expect(cloud.tables.table('ask_messages').some((r) => (r.body as { supervision?: unknown }).supervision)).toBe(true));
  });

  it('a line right after the case asks for a change with the earlier text and its sessions', async () => {
    const w = await wired();
    await w.store.send('prepare a case for supervision about Anna');
    await vi.waitFor(() => expect(answers(w.store).at(-1)?.status).toBe('done'));
    const first = answers(w.store).at(-1)!.answer;
    await w.store.send('make it shorter');
    await vi.waitFor(() => expect(answers(w.store)).toHaveLength(2));
    await vi.waitFor(() => expect(answers(w.store).at(-1)?.status).toBe('done'));
    expect(w.calls().at(-1)).toMatchObject({ client_id: 'client-2', request: 'make it shorter', previous: first, session_ids: annaReady(w.uid).slice(0, 1) });
    expect(answers(w.store).at(-1)!.answer).toContain('Rewritten as asked.');
  });

  it('after the case a new-dialog phrase still clears the thread instead of asking for a change', async () => {
    const w = await wired();
    await w.store.send('prepare a case for supervision about Anna');
    await vi.waitFor(() => expect(answers(w.store).at(-1)?.status).toBe('done'));
    await w.store.send('start a new chat');
    expect(w.store.get().thread.messages).toEqual([]);
    expect(w.calls()).toHaveLength(1);
  });

  it.each([
    ['a client with no processed session', null, 'done', en.vaxoAssistant.skills.noProcessedSession('Velna K.'), 'no_session'],
    ['any other failure', [429, 'rate_limited'] as const, 'error', en.vaxo.dialog.errorGeneric, 'rate_limited'],
  ])('%s shows its text', async (_name, failure, status, text, code) => {
    const w = await wired();
    // Velna's seeded session is not processed yet; Anna's is.
    const client = failure ? 'Anna' : 'Velna';
    for (const s of cloud.tables.table('sessions').filter((r) => r.client_id === 'client-1')) s.status = 'processing';
    if (failure) await fail('vaxo_supervision', failure[0], failure[1]);
    const log = draw(w);
    await w.store.send(`prepare a case for supervision about ${client}`);
    await vi.waitFor(() => expect(answers(w.store).at(-1)?.status).toBe(status));
    expect(log.getByText(as(text))).toBeTruthy();
    expect(answers(w.store).at(-1)!.supervision).toBeUndefined();
    expect(w.tracked).toContainEqual(['vaxo_supervision_failed', { code }]);
  });

  it('offline the line gets the failure card and nothing is called', async () => {
    const w = await wired();
    const log = draw(w);
    w.store.setOnline(false);
    await w.store.send('prepare a case for supervision about Anna');
    expect(w.calls()).toEqual([]);
    expect(log.getByText(as(en.vaxoAssistant.results.failed))).toBeTruthy();
    expect(answers(w.store)).toEqual([]);
  });

  it('a running case shows its step; stopped, the text that comes late is ignored', async () => {
    const w = await wired();
    const log = draw(w);
    await w.store.send('prepare a case for supervision about Anna');
    // The layer hands the line over and returns before the server can answer.
    act(() => undefined);
    expect(answers(w.store).map((a) => a.status)).toEqual(['progress']);
    expect(log.getByText(as(en.vaxoAssistant.steps.supervision.running))).toBeTruthy();
    w.store.stop();
    await vi.waitFor(() => expect(w.calls()).toHaveLength(1));
    // The second case goes out after the first one's answer was written, so it also arrives first.
    await w.store.send('prepare a case for supervision about Anna');
    await vi.waitFor(() => expect(answers(w.store).at(-1)?.status).toBe('done'));
    expect(answers(w.store).map((a) => [a.status, a.answer === ''])).toEqual([
      ['stopped', true],
      ['done', false],
    ]);
  });

  it('the preset runs for the scope’s session under the preset’s title', async () => {
    const w = await wired();
    w.wiring.supervise({ kind: 'session', sessionId: ANNA_SESSION, clientId: 'client-2', clientName: 'Anna K.', sessionDate: null }, 'Supervision prep');
    await vi.waitFor(() => expect(answers(w.store).at(-1)?.status).toBe('done'));
    expect(w.calls()).toEqual([expect.objectContaining({ client_id: 'client-2', session_id: ANNA_SESSION, request: 'Supervision prep' })]);
    expect(w.store.get().thread.messages[0]).toMatchObject({ role: 'user', text: 'Supervision prep', recipe: 'supervision_prep' });
    expect(w.tracked).toContainEqual(['vaxo_supervision_requested', { format: 'individual', sessions: null, recipe: 'supervision_prep' }]);
  });
});

describe('a stored supervision answer', () => {
  const row = (supervision: unknown) => ({ thread_id: 't', position: 1, role: 'vaxo' as const, body: { question: 'q', status: 'done', answer: 'a', supervision } });
  it.each([
    ['a whole request', { clientId: 'c', clientName: 'Anna K.', sessionId: 's', sessions: 3, format: 'group', sessionIds: ['s', 7] }, { clientId: 'c', clientName: 'Anna K.', sessionId: 's', sessions: 3, format: 'group', sessionIds: ['s'] }],
    ['out-of-range counts and formats', { clientId: 'c', clientName: 'A', sessionId: 4, sessions: 9, format: 'solo' }, { clientId: 'c', clientName: 'A', sessionId: null, sessions: null, format: 'individual', sessionIds: [] }],
    ['no client', { clientName: 'A', sessions: 1 }, undefined],
    ['no request at all', 'text', undefined],
  ])('reads back %s', (_name, stored, read) => {
    const [m] = readStoredMessages([row(stored)], () => 1);
    expect((m as AnswerMessage).supervision).toEqual(read);
  });
});
