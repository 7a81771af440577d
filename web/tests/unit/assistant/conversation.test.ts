import { afterEach, describe, expect, it, vi } from 'vitest';
import type { AnswerMessage } from '@/features/assistant/conversation/answer';
import { FLASH_MS, LATE_OPEN_MS, noteHash, sameScope, type Message } from '@/features/assistant/conversation/store';
import { groupThreads, threadTitle } from '@/features/assistant/conversation/threads';
import type { Scope } from '@/features/assistant/commands/types';
import { answered, DONE, makeStore, settle } from './conversationKit';

const A: Scope = { kind: 'client', clientId: 'a', clientName: 'Anna' };
const B: Scope = { kind: 'client', clientId: 'b', clientName: 'Boris' };
const S1: Scope = { kind: 'session', sessionId: 's1', clientId: 'a', clientName: 'Anna', sessionDate: '2026-03-01' };
const answers = (ms: Message[]) => ms.filter((m): m is AnswerMessage => m.role === 'vaxo');

afterEach(() => vi.useRealTimers());

describe('scopes and titles', () => {
  it.each([
    [null, null, true],
    [A, null, false],
    [null, A, false],
    [{ kind: 'practice' }, { kind: 'practice' }, true],
    [S1, { ...S1, clientName: 'other' }, true],
    [S1, { ...S1, sessionId: 's2' }, false],
    [S1, A, true],
    [A, S1, false],
    [A, B, false],
    [{ kind: 'practice' }, A, false],
  ] as Array<[Scope | null, Scope | null, boolean]>)('sameScope(%o, %o) is %s', (a, b, same) => {
    expect(sameScope(a, b)).toBe(same);
  });

  it.each([
    ['x'.repeat(121), 'x'.repeat(119) + '…'],
    ['x'.repeat(120), 'x'.repeat(120)],
    ['  a \n\t b  ', 'a b'],
    ['   ', '…'],
    ['y'.repeat(118) + '   ' + 'z'.repeat(10), 'y'.repeat(118) + '…'],
  ])('title of %j', (q, title) => {
    expect(threadTitle(q)).toBe(title);
  });
});

describe('asking', () => {
  it('coalesces deltas until the next frame; another event flushes them first', async () => {
    const { store, clock, asks } = makeStore();
    store.useScreen('client', A);
    void store.send('What about sleep?');
    const ask = asks[0];
    expect(ask.fn).toBe('ask_client');
    expect(ask.body).toMatchObject({ client_id: 'a', question: 'What about sleep?', stream: true, marks: true, thread_id: 'thread-1', history: [] });
    let changes = 0;
    store.subscribe(() => changes++);
    ask.emit({ type: 'delta', text: 'One ', part: null });
    ask.emit({ type: 'delta', text: 'two ', part: null });
    ask.emit({ type: 'delta', text: 'three', part: null });
    expect(answers(store.get().thread.messages)[0]).toMatchObject({ status: 'progress', answer: '' });
    expect(changes).toBe(0);
    clock.tick();
    expect(changes).toBe(1);
    expect(answers(store.get().thread.messages)[0]).toMatchObject({ status: 'stream', answer: 'One two three' });
    ask.emit({ type: 'delta', text: ' four', part: null });
    ask.emit({ type: 'step', step: { key: 'transcript', turns: 3 } });
    expect(answers(store.get().thread.messages)[0]).toMatchObject({ answer: 'One two three four', steps: [{ key: 'transcript', turns: 3 }] });
    expect(clock.frames.size + clock.timers.size).toBe(0);
  });

  it('stopping keeps the received text, marks it stopped and saves it', async () => {
    const { store, clock, asks, db } = makeStore();
    store.useScreen('client', A);
    void store.send('Question one');
    asks[0].emit({ type: 'delta', text: 'Half an ans', part: null });
    store.stop();
    expect(clock.frames.size).toBe(0);
    asks[0].emit({ type: 'delta', text: 'wer', part: null });
    asks[0].end({ ok: false, code: 'ask_failed', aborted: true });
    await settle();
    const [m] = answers(store.get().thread.messages);
    expect(m).toMatchObject({ status: 'stopped', answer: 'Half an ans' });
    expect(asks[0].signal.aborted).toBe(true);
    expect(db.messages.map((r) => [r.position, r.role, r.body.status ?? null])).toEqual([
      [0, 'user', null],
      [1, 'vaxo', 'stopped'],
    ]);
  });

  it('ignores a late answer of a request that a new dialog replaced', async () => {
    const { store, asks } = makeStore();
    store.useScreen('client', A);
    void store.send('First');
    store.newDialog();
    asks[0].emit(DONE);
    asks[0].end({ ok: true });
    await settle();
    expect(store.get().thread.messages).toEqual([]);
    void store.send('Second');
    asks[0].end({ ok: false, code: 'no_sessions', aborted: false });
    await settle();
    expect(answers(store.get().thread.messages)).toMatchObject([{ question: 'Second', status: 'progress' }]);
  });

  it('a failure marks the answer with its code and opens the dialog', async () => {
    const { store, asks, tracked } = makeStore();
    store.useScreen('session', S1);
    store.close();
    void store.send('Anything?', 'dictated');
    expect(store.get().open).toBe(false);
    asks[0].end({ ok: false, code: 'transcript_not_ready', aborted: false });
    await settle();
    expect(answers(store.get().thread.messages)[0]).toMatchObject({ status: 'error', errorCode: 'transcript_not_ready' });
    expect(store.get().open).toBe(true);
    expect(tracked).toContainEqual(['ask_failed', { scope: 'session', code: 'transcript_not_ready' }]);
  });

  it('sends the last six finished answers as history', async () => {
    const { store, asks } = makeStore();
    store.useScreen('client', A);
    for (let i = 0; i < 8; i++) {
      void store.send(`q${i}`);
      asks[i].emit({ ...DONE, result: { ...DONE.result, answer: `a${i}` } });
      asks[i].end({ ok: true });
      await settle();
    }
    void store.send('last');
    expect(asks[8].body.history).toEqual([2, 3, 4, 5, 6, 7].map((i) => ({ question: `q${i}`, answer: `a${i}` })));
  });
});

describe('when the dialog opens', () => {
  type Case = [string, string, 'typed' | 'dictated', Array<'step_schedule' | 'delta' | 'wait'>, boolean];
  it.each<Case>([
    ['a typed question opens at once', 'What did she say about work?', 'typed', [], true],
    ['a dictated question stays closed', 'What did she say about work?', 'dictated', ['delta', 'wait'], false],
    ['a timing question waits for the first event', 'When is the next session?', 'typed', [], false],
    ['a timing question opens on its first event', 'When is the next session?', 'typed', ['delta'], true],
    ['a schedule step keeps it closed', 'When is the next session?', 'typed', ['step_schedule'], false],
    ['a busy timing question opens after 6 s', 'How many sessions did we have?', 'typed', ['step_schedule', 'wait'], true],
  ])('%s', async (_name, text, source, events, open) => {
    vi.useFakeTimers();
    const { store, asks } = makeStore();
    store.useScreen('client', A);
    void store.send(text, source);
    for (const e of events) {
      if (e === 'delta') asks[0].emit({ type: 'delta', text: 'x', part: null });
      if (e === 'step_schedule') asks[0].emit({ type: 'step', step: { key: 'schedule' } });
      if (e === 'wait') vi.advanceTimersByTime(LATE_OPEN_MS);
    }
    expect(store.get().open).toBe(open);
    store.dispose();
  });
});

describe('saving threads', () => {
  const ask = answered;

  it('after a failed thread-row insert the next save stores every unsaved message at contiguous positions', async () => {
    const h = makeStore();
    h.db.failThreadInserts = 1;
    h.store.useScreen('client', A);
    await ask(h, 'First question');
    expect(h.db.messages).toEqual([]);
    expect(h.store.get().thread.saved).toBe(0);
    await ask(h, 'Second question');
    expect(h.db.threads).toMatchObject([{ id: 'thread-1', title: 'First question', scope_kind: 'client', client_id: 'a' }]);
    expect(h.db.messages.map((r) => [r.position, r.role, r.body.text ?? r.body.question])).toEqual([
      [0, 'user', 'First question'],
      [1, 'vaxo', 'First question'],
      [2, 'user', 'Second question'],
      [3, 'vaxo', 'Second question'],
    ]);
    await ask(h, 'Third');
    expect(h.db.messages.map((r) => r.position)).toEqual([0, 1, 2, 3, 4, 5]);
    expect(h.db.log.filter((l) => l.startsWith('insertThread'))).toHaveLength(2);
  });

  it('a duplicate thread row counts as inserted', async () => {
    const h = makeStore();
    h.db.duplicateOnInsert = true;
    h.store.useScreen('client', A);
    await ask(h, 'Q');
    expect(h.db.messages.map((r) => r.position)).toEqual([0, 1]);
  });

  it('deletes the messages before the thread row and clears the open thread', async () => {
    const h = makeStore();
    h.store.useScreen('client', A);
    await ask(h, 'Q');
    expect(await h.store.deleteStored('thread-1')).toBe(true);
    expect(h.db.log.slice(-2)).toEqual(['deleteMessages thread-1', 'deleteThread thread-1']);
    expect(h.db.messages).toEqual([]);
    expect(h.store.get().thread.messages).toEqual([]);
  });

  it('keeps the thread when its messages could not be deleted', async () => {
    const h = makeStore();
    h.store.useScreen('client', A);
    await ask(h, 'Q');
    h.db.failMessageDeletes = true;
    expect(await h.store.deleteStored('thread-1')).toBe(false);
    expect(h.db.threads).toHaveLength(1);
    expect(h.db.log.at(-1)).toBe('deleteMessages thread-1');
  });

  it('reopens a stored thread with the next position after the highest one', async () => {
    const h = makeStore();
    h.store.useScreen('client', A);
    await ask(h, 'Q');
    h.store.newDialog();
    expect(await h.store.openStored(h.db.threads[0], A, true)).toBe(true);
    expect(h.store.get().thread.messages.map((m) => m.role)).toEqual(['user', 'vaxo']);
    await ask(h, 'Q2');
    expect(h.db.messages.map((r) => r.position)).toEqual([0, 1, 2, 3]);
  });
});

describe('screen changes', () => {
  it("switching from client A's page to B's drops A's thread", async () => {
    const h = makeStore();
    const { store } = h;
    store.useScreen('client', A);
    await answered(h, 'Q');
    store.useScreen('client', B);
    expect(store.get().thread.messages).toEqual([]);
    expect(store.effectiveScope()).toEqual(B);
  });

  it("keeps A's thread while its answer is busy", async () => {
    const { store } = makeStore();
    store.useScreen('client', A);
    void store.send('Q');
    store.useScreen('client', B);
    expect(store.get().thread.messages).toHaveLength(2);
    expect(store.effectiveScope()).toEqual(A);
  });

  it('copies a renamed client into the screen and its thread without dropping it', async () => {
    const h = makeStore();
    const { store } = h;
    store.useScreen('client', A);
    await answered(h, 'Q');
    store.useScreen('client', { ...A, clientName: 'Anna Maria' });
    expect(store.get().thread.messages).toHaveLength(2);
    expect(store.get().thread.scope).toMatchObject({ clientName: 'Anna Maria' });
  });

  it('leaves no timer behind once disposed', () => {
    vi.useFakeTimers();
    const { store, asks } = makeStore();
    store.useScreen('client', A);
    void store.send('When is the next session?');
    asks[0].emit({ type: 'verify', doubted: ['t1'] });
    expect(vi.getTimerCount()).toBeGreaterThan(0);
    store.dispose();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('history and resume', () => {
  const row = (id: string, updated: string, scope: Partial<{ scope_kind: 'client' | 'session' | 'practice'; client_id: string | null; session_id: string | null }> = {}) => ({
    id, scope_kind: 'client' as const, client_id: 'a', session_id: null, title: id, updated_at: updated, ...scope,
  });

  it('a client page opens the latest stored thread of that client', async () => {
    const h = makeStore();
    h.db.threads.push(row('of-a', '2026-03-01T10:00:00Z'), row('of-b', '2026-03-09T10:00:00Z', { client_id: 'b' }));
    h.db.messages.push({ thread_id: 'of-a', position: 0, role: 'user', body: { text: 'About A' } });
    h.store.useScreen('client', B);
    h.store.useScreen('client', A);
    await settle();
    expect(h.store.get().thread.id).toBe('of-a');
    expect(h.store.get().thread.messages).toMatchObject([{ role: 'user', text: 'About A' }]);
  });

  it('a recap that arrives while the latest thread is read stays; a thread picked from history replaces it', async () => {
    const h = makeStore();
    h.db.threads.push(row('of-a', '2026-03-01T10:00:00Z'));
    h.db.messages.push({ thread_id: 'of-a', position: 0, role: 'user', body: { text: 'About A' } });
    let release = () => {};
    const read = h.db.readMessages.bind(h.db);
    h.db.readMessages = (id: string) => new Promise<Awaited<ReturnType<typeof read>>>((r) => (release = () => r(read(id))));
    h.store.useScreen('client', A);
    await settle();
    h.store.addRecap({ sessionId: 's1', points: [] }, A);
    release();
    await settle();
    expect(h.store.get().thread.messages.map((m) => m.role)).toEqual(['recap']);

    h.db.readMessages = read;
    expect(await h.store.openStored(h.db.threads[0]!, A, true)).toBe(true);
    expect(h.store.get().thread.messages).toMatchObject([{ role: 'user', text: 'About A' }]);
  });

  it('groups threads as today, this week and earlier by local midnight', () => {
    const now = new Date(2026, 2, 10, 9, 0).getTime();
    const at = (d: number, h: number) => new Date(2026, 2, d, h, 0).toISOString();
    const groups = groupThreads([row('t', at(10, 0)), row('y', at(9, 23)), row('w', at(4, 0)), row('e', at(3, 23))], now);
    expect([groups.today, groups.week, groups.earlier].map((g) => g.map((r) => r.id))).toEqual([['t'], ['y', 'w'], ['e']]);
  });

  it('a reset voids a history load that was under way', async () => {
    const h = makeStore();
    h.db.threads.push(row('x', '2026-03-10T11:59:00Z'));
    const load = h.store.history();
    h.store.reset();
    expect(await load).toBeNull();
    expect((await h.store.history())?.today.map((r) => r.id)).toEqual(['x']);
  });

  it('resumes a recent thread on its own scope only, without opening the dialog', async () => {
    vi.useFakeTimers();
    const h = makeStore();
    const now = h.store['deps'].now();
    h.db.threads.push(row('recent', new Date(now - 3_600_000).toISOString()));
    h.db.messages.push({ thread_id: 'recent', position: 0, role: 'user', body: { text: 'Old question' } }, { thread_id: 'recent', position: 1, role: 'vaxo', body: { status: 'done', question: 'Old question', answer: 'Old answer' } });
    h.store.useScreen('client', B);
    await vi.advanceTimersByTimeAsync(0);
    expect(h.store.get().thread.messages).toEqual([]);
    expect(h.store.get().resumeSettled).toBe(false);
    h.store.useScreen('client', A);
    await vi.advanceTimersByTimeAsync(0);
    expect(h.store.get().thread.messages.map((m) => m.role)).toEqual(['user', 'vaxo']);
    expect(h.store.get().thread.saved).toBe(2);
    expect(h.store.get().open).toBe(false);
    expect(h.store.get().resumeSettled).toBe(true);
    h.store.dispose();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('does not resume a thread older than a day, and settles after 2.5 s', async () => {
    vi.useFakeTimers();
    const h = makeStore();
    const now = h.store['deps'].now();
    h.db.threads.push(row('old', new Date(now - 25 * 3_600_000).toISOString(), { scope_kind: 'practice', client_id: null }));
    h.db.messages.push({ thread_id: 'old', position: 0, role: 'user', body: { text: 'Q' } });
    h.store.useScreen('home', { kind: 'practice' });
    await vi.advanceTimersByTimeAsync(0);
    expect(h.store.get().thread.id).toBeNull();
    await vi.advanceTimersByTimeAsync(2_500);
    expect(h.store.get().resumeSettled).toBe(true);
  });
});

describe('smaller operations', () => {
  it.each([
    [[], '00001505'],
    [['a'], '0002b606'],
    [['a', 'b'], '0b885132'],
    [['😴'], (((5381 * 33 + 0x1f634) >>> 0).toString(16)).padStart(8, '0')],
  ])('note hash of %j', (lines, hash) => {
    expect(noteHash(lines)).toBe(hash);
  });

  it('wraps the hash in 32 bits for long notes', () => {
    expect(noteHash(['x'.repeat(10_000)])).toBe('9b0cb685');
  });

  it('flags an answer, flashes embarrassed and reports it', async () => {
    vi.useFakeTimers();
    const { store, asks, tracked } = makeStore();
    store.useScreen('client', A);
    void store.send('Q');
    asks[0].emit(DONE);
    asks[0].end({ ok: true });
    await vi.advanceTimersByTimeAsync(0);
    const id = answers(store.get().thread.messages)[0].id;
    store.flagAnswer(id, 'wrong_quote');
    expect(answers(store.get().thread.messages)[0].flagged).toBe(true);
    expect(store.get().flash?.emotion).toBe('embarrassed');
    expect(tracked.at(-1)).toEqual(['ask_answer_flagged', { scope: 'client', reason: 'wrong_quote', free: false, refused: false, citation_count: 1 }]);
    vi.advanceTimersByTime(FLASH_MS);
    expect(store.get().flash).toBeNull();
    store.dispose();
  });

  it.each([
    ['home', false, true],
    ['client', true, true],
    ['client', false, false],
  ] as const)('the shortcut on %s (pinnable %s) opens: %s', (surface, canPin, opens) => {
    const { store, stored } = makeStore();
    stored.set('vantor:vaxo-hidden-until', '99');
    store.useScreen(surface, null);
    store.openWithShortcut(canPin);
    expect(store.get().open).toBe(opens);
    expect(store.get().focusTick).toBe(1);
    expect(stored.has('vantor:vaxo-hidden-until')).toBe(false);
    store.dispose();
  });
});

describe('what send does before asking', () => {
  it('ignores an empty line and a second question while one is busy', async () => {
    const { store, asks } = makeStore();
    store.useScreen('client', A);
    await store.send('   ');
    void store.send('First');
    void store.send('Second');
    expect(asks).toHaveLength(1);
    expect(store.get().thread.messages.map((m) => (m.role === 'user' ? m.text : m.role))).toEqual(['First', 'vaxo']);
  });

  it('without a scope, adds the line and the pick-a-client note and asks nothing', async () => {
    const { store, asks } = makeStore({ flag: () => false });
    store.useScreen('home', null);
    await store.send('Who talked about sleep?');
    expect(asks).toEqual([]);
    expect(store.get().thread.messages).toMatchObject([{ role: 'user', text: 'Who talked about sleep?' }, { role: 'note', note: 'pick_client' }]);
  });

  it('on the home screen with the practice flag, asks about the whole practice', async () => {
    const { store, asks } = makeStore();
    store.useScreen('home', null);
    void store.send('Who talked about sleep?');
    expect(asks[0].fn).toBe('ask_practice');
  });

  it('sends nothing offline', async () => {
    const { store, asks } = makeStore();
    store.useScreen('client', A);
    store.setOnline(false);
    await store.send('Q');
    expect(asks).toEqual([]);
  });

  it('lets the command layer take a line first', async () => {
    const seen: string[] = [];
    const { store, asks } = makeStore({ commands: async (line) => (seen.push(line), line.startsWith('open')) });
    store.useScreen('client', A);
    await store.send('open schedule');
    void store.send('What about sleep?');
    await settle();
    expect(seen).toEqual(['open schedule', 'What about sleep?']);
    expect(asks.map((a) => a.body.question)).toEqual(['What about sleep?']);
  });

  it('quotes a fragment before the question and clears it after a typed line', async () => {
    const { store, asks } = makeStore();
    store.useScreen('session', S1);
    store.setFragment({ text: 'x'.repeat(700), time: '12:03', speaker: 'client', sessionId: 's1' });
    void store.send('What did she mean?');
    expect(asks[0].body.question).toBe(`«${'x'.repeat(600)}» (12:03)\n\nWhat did she mean?`);
    expect(store.get().fragment).toBeNull();
  });

  it('picking another scope drops the thread and reports the change; a reset aborts and starts over', async () => {
    const h = makeStore();
    h.store.useScreen('client', A);
    await answered(h, 'Q');
    h.store.pickScope(B, 'menu');
    expect(h.store.get().thread.messages).toEqual([]);
    expect(h.store.effectiveScope()).toEqual(B);
    expect(h.tracked).toContainEqual(['vaxo_scope_changed', { from: 'client', to: 'client', via: 'menu' }]);
    void h.store.send('Another');
    h.store.openWithShortcut(true);
    h.store.reset();
    expect(h.asks.at(-1)!.signal.aborted).toBe(true);
    expect(h.store.get()).toMatchObject({ pickedScope: null, open: false, focusTick: 1, thread: { messages: [] } });
  });
});
