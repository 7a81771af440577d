// The command layer in front of the questions: a command becomes an action card in the
// conversation's thread and never reaches the ask stream; anything else is asked as before.
import { describe, expect, it, vi } from 'vitest';
import { getStrings } from '@/i18n';
import { ActionStore, type ActionMessage } from '@/features/assistant/commands/actionStore';
import { commandLayer } from '@/features/assistant/commands/layer';
import { CommandResolver } from '@/features/assistant/commands/resolver';
import type { CachedClient, CommandContext, Scope } from '@/features/assistant/commands/types';
import { assistantSessionHooks } from '@/features/assistant/dock/sessionHooks';
import { CLIENTS, clientScope, makeContext, plain } from './harness';
import { DONE, makeStore, settle } from './conversationKit';

interface Options {
  flags?: Record<string, boolean>;
  /** The client list the first read gives; a refresh gives the full list. */
  firstClients?: CachedClient[];
}

function setup(o: Options = {}) {
  const flags: Record<string, boolean> = { 'vantor-ask': true, 'vantor-ask-commands': true, ...o.flags };
  let layer: ReturnType<typeof commandLayer> | null = null;
  const h = makeStore({ flag: (n) => flags[n] === true, commands: (line, scope) => layer!(line, scope) });
  const actions = new ActionStore({
    strings: () => getStrings('en').vaxoAssistant,
    surface: () => h.store.get().screen.surface,
    online: () => true,
    locale: () => 'en',
    dialog: { isOpen: () => h.store.get().open, open: () => h.store.open('command'), close: () => h.store.close(), pinned: () => true },
    flash: (e) => h.store.flash(e),
    track: (e, p) => void h.tracked.push([e, p]),
    submitFeedback: async () => null,
    nextId: () => h.store.takeId(),
    thread: h.store.actionThread(),
  });
  // One context per test, so the theme and hints it switches stay switched between lines.
  const base = makeContext();
  let clients = o.firstClients ?? CLIENTS;
  let refreshes = 0;
  const contextFor = async (line: string, scope: Scope | null): Promise<CommandContext> => {
    const rename = scope?.kind === 'session' ? h.store.sessionPage(scope.sessionId) : null;
    return {
      ...base,
      line,
      scope,
      clients,
      flag: (n) => flags[n] === true || base.flag(n),
      lastActionId: actions.lastActionId(),
      writeOffered: actions.writeOffered(),
      sessionPage: rename && scope?.kind === 'session' ? { sessionId: scope.sessionId, rename } : null,
    };
  };
  layer = commandLayer({
    conversation: h.store,
    actions,
    resolver: new CommandResolver(),
    flag: (n) => flags[n] === true,
    context: contextFor,
    refreshClients: async () => {
      refreshes += 1;
      clients = CLIENTS;
      return true;
    },
  });
  const cards = () => h.store.get().thread.messages.filter((m): m is ActionMessage => m.role === 'action');
  const commandEvents = () => h.tracked.filter(([e]) => e === 'vaxo_command').map(([, p]) => p);
  return { ...h, actions, base, cards, commandEvents, refreshes: () => refreshes };
}

/** Asks a question (through the command layer) and lets its answer finish. */
async function answered(h: ReturnType<typeof setup>, question: string): Promise<void> {
  const before = h.asks.length;
  void h.store.send(question);
  await vi.waitFor(() => expect(h.asks.length).toBe(before + 1));
  h.asks.at(-1)!.emit(DONE);
  h.asks.at(-1)!.end({ ok: true });
  await settle();
}

describe('the command layer in the conversation', () => {
  it.each<[string, string, string]>([
    ['a theme switch', 'Switch to dark mode', 'theme'],
    ['a navigation', 'Open schedule', 'nav.schedule'],
    ['a client rename', 'rename Velna to Velna K.', 'rename_client'],
    ['the help question', 'what can you do', 'help'],
  ])('%s becomes an action card and is never asked', async (_n, line, id) => {
    const h = setup();
    h.store.useScreen('client', clientScope());
    h.store.setDraft(line);
    await h.store.send(line);
    await settle();
    expect(h.asks).toHaveLength(0);
    expect(h.cards().map((c) => c.commandId)).toEqual([id]);
    const [user, card] = h.store.get().thread.messages;
    expect(user).toMatchObject({ role: 'user', text: line });
    expect(card?.role).toBe('action');
    expect(h.store.get().draft).toBe('');
    expect(h.tracked.some(([e]) => e === 'ask_question_sent')).toBe(false);
  });

  it.each<[string, string, Record<string, boolean>]>([
    ['a question about a client', 'What did Velna say about sleep?', {}],
    ['a command while commands are off', 'Switch to dark mode', { 'vantor-ask-commands': false }],
  ])('%s goes on as a question', async (_n, line, flags) => {
    const h = setup({ flags });
    h.store.useScreen('client', clientScope());
    void h.store.send(line);
    await settle();
    expect(h.asks).toHaveLength(1);
    expect(h.asks[0]!.body.question).toBe(line);
    expect(h.cards()).toEqual([]);
    expect(h.base.app.theme.get()).toBe('light');
  });

  it('the help question shows its card even with commands off', async () => {
    const h = setup({ flags: { 'vantor-ask-commands': false } });
    h.store.useScreen('client', clientScope());
    await h.store.send('what can you do');
    expect(h.asks).toHaveLength(0);
    expect(h.cards().map((c) => c.commandId)).toEqual(['help']);
  });

  it('an instant command runs at once, reports done and is undone by the undo phrase', async () => {
    const h = setup();
    h.store.useScreen('client', clientScope());
    await h.store.send('Switch to dark mode');
    await settle();
    expect(h.base.app.theme.get()).toBe('dark');
    expect(h.cards()[0]).toMatchObject({ status: 'done', canUndo: true });
    await h.store.send('undo');
    await settle();
    expect(h.base.app.theme.get()).toBe('light');
    expect(h.cards()[0]?.status).toBe('undone');
    expect(h.store.get().thread.messages.at(-1)).toMatchObject({ role: 'note', note: 'undone' });
    expect(h.asks).toHaveLength(0);
    expect(h.commandEvents()).toEqual([
      { kind: 'theme', outcome: 'done', surface: 'client' },
      { kind: 'theme', outcome: 'undone', surface: 'client' },
    ]);
  });

  it('a confirm card waits for “Do it”; its thread stays while the user goes to another page', async () => {
    const h = setup();
    h.store.useScreen('client', clientScope());
    await h.store.send('rename Velna to Velna K.');
    const card = h.cards()[0]!;
    expect(card.status).toBe('pending');
    expect(plain(card.title)).toBe('Rename client “Velna” to “Velna K.”?');
    h.store.useScreen('client', clientScope('a'));
    expect(h.cards().map((c) => c.id)).toEqual([card.id]);
    h.actions.cancel(card.id);
    expect(h.cards()[0]?.status).toBe('cancelled');
    expect(h.commandEvents().map((e) => e.outcome)).toEqual(['shown', 'cancelled']);
  });

  it('a client missing from the cached list is looked up again once', async () => {
    const h = setup({ firstClients: CLIENTS.filter((c) => c.id !== 'a') });
    h.store.useScreen('home', null);
    await h.store.send('archive Anna K.');
    expect(h.refreshes()).toBe(1);
    expect(h.cards().map((c) => [c.commandId, c.status])).toEqual([['archive_client', 'pending']]);
  });

  it('the new-dialog phrase clears the thread instead of asking', async () => {
    const h = setup();
    h.store.useScreen('client', clientScope());
    await h.store.send('Switch to dark mode');
    expect(h.store.get().thread.messages).toHaveLength(2);
    await h.store.send('start a new chat');
    expect(h.store.get().thread.messages).toEqual([]);
    expect(h.asks).toHaveLength(0);
  });

  it('renames the open session through the page the hooks registered, and undo restores it', async () => {
    const h = setup();
    const hooks = assistantSessionHooks({ store: h.store, storage: { get: () => null, set: () => undefined }, now: () => 0, recording: () => false, track: () => undefined });
    let title: string | null = 'Intake';
    const withdraw = hooks.registerActions('s1', {
      jumpToTurn: () => undefined,
      addNote: async () => true,
      renameSession: async (next) => {
        const previousTitle = title;
        title = next;
        return { ok: true, previousTitle };
      },
    });
    const scope: Scope = { kind: 'session', sessionId: 's1', clientId: 'v', clientName: 'Velna', sessionDate: '2026-03-09' };
    h.store.useScreen('session', scope);
    await h.store.send('rename this session to Worry window');
    const card = h.cards()[0]!;
    expect(card).toMatchObject({ commandId: 'rename_session', status: 'pending' });
    await h.actions.confirm(card.id);
    expect(title).toBe('Worry window');
    await h.actions.undo(card.id);
    expect(title).toBe('Intake');
    withdraw();
    expect(h.store.sessionPage('s1')).toBeNull();
  });

  describe('follow-ups after a finished answer', () => {
    it('“again” re-sends the last question with its excerpt as a regeneration', async () => {
      const h = setup();
      h.store.useScreen('session', { kind: 'session', sessionId: 's1', clientId: 'v', clientName: 'Velna', sessionDate: null });
      h.store.setFragment({ text: 'I sleep badly', time: '1:02', speaker: 'client', sessionId: 's1' });
      await answered(h, 'What does this mean?');
      void h.store.send('again');
      await settle();
      expect(h.asks).toHaveLength(2);
      expect(h.asks[1]!.body).toMatchObject({ question: '«I sleep badly» (1:02)\n\nWhat does this mean?' });
      expect(h.tracked.filter(([e]) => e === 'ask_question_sent').at(-1)?.[1]).toMatchObject({ source: 'follow_up' });
    });

    it('“again” offline leaves a note and sends nothing', async () => {
      const h = setup();
      h.store.useScreen('client', clientScope());
      await answered(h, 'How does Velna sleep?');
      h.store.setOnline(false);
      await h.store.send('again');
      expect(h.asks).toHaveLength(1);
      expect(h.store.get().thread.messages.at(-1)).toMatchObject({ role: 'note', note: 'offline' });
    });

    it('“the same for Anna K.” asks the last question about that client', async () => {
      const h = setup();
      h.store.useScreen('client', clientScope());
      await answered(h, 'How does she sleep?');
      void h.store.send('the same for Anna K.');
      await settle();
      expect(h.asks).toHaveLength(2);
      expect(h.asks[1]).toMatchObject({ fn: 'ask_client', body: { client_id: 'a', question: 'How does she sleep?' } });
      expect(h.store.effectiveScope()).toMatchObject({ kind: 'client', clientId: 'a' });
    });

    it.each<[string, CachedClient[], string | null]>([
      ['the scope’s own client is asked as typed', CLIENTS, 'the same for Velna'],
      ['an ambiguous name shows the choice card', [...CLIENTS, { id: 'a2', name: 'Anna M.', archived: false, isDemo: false, methodologyId: null }], null],
    ])('%s', async (_n, clients, asked) => {
      const h = setup({ firstClients: clients });
      h.store.useScreen('client', clientScope());
      await answered(h, 'How does she sleep?');
      void h.store.send(asked ? 'the same for Velna' : 'the same for Anna');
      await settle();
      if (asked) {
        expect(h.asks.at(-1)?.body.question).toBe(asked);
        expect(h.cards()).toEqual([]);
      } else {
        expect(h.asks).toHaveLength(1);
        expect(h.cards()[0]).toMatchObject({ commandId: 'same_for.ambiguous' });
        expect(h.cards()[0]?.choices?.map((c) => c.label)).toEqual(['Anna K.', 'Anna M.']);
      }
    });
  });
});
