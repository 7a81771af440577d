// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { filterMenu, menuQuery, recipeMenu, recipeQuestion, type BuiltInKey, type OwnRecipe, type RecipeDb } from '@/features/assistant/conversation/recipes';
import { checkKind, checkText, readCheckReply } from '@/features/assistant/conversation/reflect';
import { noteHash, type ReflectNote } from '@/features/assistant/conversation/store';
import type { AnswerMessage } from '@/features/assistant/conversation/answer';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { makeStore, settle } from './conversationKit';

const TITLES: Record<BuiltInKey, string> = en.presets.titles;
const texts = { title: (k: BuiltInKey) => TITLES[k], hint: (k: BuiltInKey) => (k === 'people' ? en.presets.hints.people : '') };
const own = (id: string, scope: OwnRecipe['scope']): OwnRecipe => ({ id, title: `Mine ${id}`, prompt: `Prompt ${id}`, scope });
const SESSION = { kind: 'session', sessionId: 's1', clientId: 'c1', clientName: 'Anna', sessionDate: '2026-03-01' } as const;
const CLIENT = { kind: 'client', clientId: 'c1', clientName: 'Anna' } as const;

describe('the recipe menu', () => {
  it.each([
    ['session', ['what_changed', 'agreements', 'client_quotes', 'recurring_themes', 'dynamics', 'people', 'my_questions', 'client_recap', 'supervision_prep', 'own:a', 'own:s']],
    ['client', ['what_changed', 'agreements', 'client_quotes', 'recurring_themes', 'dynamics', 'people', 'client_recap', 'supervision_prep', 'own:a', 'own:c']],
    ['practice', ['agreements']],
  ] as const)('on a %s scope lists the built-ins with a target, then the own ones that fit', (scope, keys) => {
    const menu = recipeMenu(scope, [own('a', 'any'), own('s', 'session'), own('c', 'client')], texts);
    expect(menu.map((e) => ('key' in e.ref ? e.ref.key : `own:${e.ref.own.id}`))).toEqual(keys);
  });

  it.each([
    ['', 11],
    ['rec', 2], // Recurring themes, Client recap
    ['client q', 1],
    ['who is', 1], // by the hint
    ['zzz', 0],
  ])('"/%s" keeps %i entries', (q, n) => {
    const menu = recipeMenu('session', [own('a', 'any'), own('s', 'session')], texts);
    expect(filterMenu(menu, q)).toHaveLength(n);
  });

  it('reads a menu query only from a single-line draft that starts with a slash', () => {
    expect(menuQuery('/rec')).toBe('rec');
    expect(menuQuery('/rec\nmore')).toBeNull();
    expect(menuQuery('rec')).toBeNull();
  });

  it('titles a built-in without its trailing dots and adds the topic in « »', () => {
    expect(recipeQuestion('Client quotes on…', ' sleep ')).toBe('Client quotes on «sleep»');
    expect(recipeQuestion('Client quotes on...')).toBe('Client quotes on');
    expect(recipeQuestion('Recurring themes')).toBe('Recurring themes');
  });
});

describe('running a recipe', () => {
  it.each([
    ['prep_session on a session asks about its client', SESSION, 'prep_session', 'ask_client', { client_id: 'c1' }],
    ['my_questions on a session asks about that session', SESSION, 'my_questions', 'ask_session', { session_id: 's1' }],
    ['agreements on the practice asks the practice', { kind: 'practice' }, 'agreements', 'ask_practice', {}],
  ] as const)('%s', async (_n, scope, key, fn, fields) => {
    const h = makeStore();
    h.store.useScreen(scope.kind === 'practice' ? 'home' : scope.kind, scope);
    void h.store.send('', 'typed', { ref: { key }, title: TITLES[key] });
    expect(h.asks).toHaveLength(1);
    expect(h.asks[0].fn).toBe(fn);
    expect(h.asks[0].body).toMatchObject({ ...fields, recipe: { key, language: 'en' } });
    // No free mode and no skills while a recipe runs.
    expect(h.asks[0].body).not.toHaveProperty('free');
    expect(h.asks[0].body).not.toHaveProperty('skills');
    expect(h.tracked).toContainEqual(['vaxo_recipe_run', { id: key, scope: scope.kind }]);
  });

  it.each([
    ['client_recap', SESSION],
    ['supervision_prep', CLIENT],
    ['my_questions', CLIENT],
  ] as const)('%s on a %o sends nothing here', async (key, scope) => {
    const h = makeStore();
    h.store.useScreen(scope.kind, scope);
    await h.store.send('', 'typed', { ref: { key }, title: TITLES[key] });
    expect(h.asks).toHaveLength(0);
  });

  it('sends a topic, keeps the excerpt and focuses what_changed on the session', () => {
    const h = makeStore();
    h.store.useScreen('session', SESSION);
    h.store.setFragment({ text: 'I sleep badly', time: '12:03', speaker: 'client', sessionId: 's1' });
    void h.store.send('', 'typed', { ref: { key: 'client_quotes', topic: 'sleep' }, title: TITLES.client_quotes });
    expect(h.asks[0].body).toMatchObject({ recipe: { key: 'client_quotes', topic: 'sleep' }, question: '«I sleep badly» (12:03)\n\nClient quotes on «sleep»' });
    expect(h.store.get().fragment).not.toBeNull();
    h.asks[0].end({ ok: false, code: 'ask_failed', aborted: false });
  });

  it('sends an own recipe’s prompt under its title, marked custom', () => {
    const h = makeStore();
    h.store.useScreen('client', CLIENT);
    void h.store.send('', 'typed', { ref: { own: own('x', 'any') }, title: '' });
    expect(h.asks[0].body.question).toBe('Prompt x');
    const [user, answer] = h.store.get().thread.messages;
    expect(user).toMatchObject({ text: 'Mine x', recipe: 'custom' });
    expect(answer).toMatchObject({ recipe: 'custom' });
  });

  it('loads own recipes once, adds and deletes them only when the service agrees', async () => {
    const rows: OwnRecipe[] = [own('1', 'any')];
    let lists = 0;
    let refuse = false;
    const db: RecipeDb = {
      list: async () => (lists++, [...rows]),
      create: async (r) => (refuse ? null : { id: 'new', ...r }),
      remove: async (id) => !refuse && rows.some((r) => r.id === id),
    };
    const h = makeStore({ recipes: () => db });
    await Promise.all([h.store.loadRecipes(), h.store.loadRecipes()]);
    await h.store.loadRecipes();
    expect(lists).toBe(1);
    expect(await h.store.createRecipe({ title: 'T', prompt: 'P', scope: 'client' })).toBe(true);
    refuse = true;
    expect(await h.store.createRecipe({ title: 'U', prompt: 'Q', scope: 'client' })).toBe(false);
    expect(await h.store.deleteRecipe('1')).toBe(false);
    refuse = false;
    expect(await h.store.deleteRecipe('1')).toBe(true);
    expect(h.store.get().recipes!.map((r) => r.id)).toEqual(['new']);
  });
});

describe('the note check', () => {
  const note: ReflectNote = { sessionId: 's1', hash: noteHash(['Client avoids conflict']), method: { slug: 'cbt', label: 'CBT' } };
  const CHECK = { check: { retelling: 'You see avoidance.', support: [{ text: 'Said "I keep quiet"' }], against: ['Argued with boss'], questions: ['Since when?'] }, note_id: 'n1', cached: false };

  function setup(replies: Array<{ ok: true; data: unknown } | { ok: false; code: string }>, deleted = true) {
    const calls: Record<string, unknown>[] = [];
    const h = makeStore({
      reflect: async (body) => {
        calls.push(body);
        return replies.shift() ?? { ok: false, code: 'boom' };
      },
      deleteNote: async () => deleted,
    });
    h.store.useScreen('session', SESSION);
    h.store.setReflectNote(note);
    return { ...h, calls };
  }
  const last = (h: ReturnType<typeof makeStore>) => h.store.get().thread.messages.at(-1) as AnswerMessage;

  it('builds the answer from the check, and only re-checks a changed note or when forced', async () => {
    const h = setup([{ ok: true, data: CHECK }, { ok: true, data: CHECK }, { ok: true, data: CHECK }]);
    await h.store.noteCheck(false, 'click');
    expect(h.calls[0]).toEqual({ session_id: 's1', action: 'check', methods: ['cbt'], force: false });
    expect(last(h)).toMatchObject({ status: 'done', recipe: 'check_support', question: 'Session discussion', checkNoteId: 'n1', answer: 'You see avoidance.\n+ Said "I keep quiet"\n− Argued with boss\n? Since when?' });
    expect(h.store.get().thread).toMatchObject({ mode: 'reflect', noteHash: note.hash });
    expect(h.store.get().open).toBe(true);
    expect(h.tracked).toContainEqual(['reflect_check_shown', { kind: 'full', support: 1, against: 1, dropped: 0, cached: false, forced: false }]);
    await h.store.noteCheck(false, 'click');
    expect(h.calls).toHaveLength(1);
    await h.store.noteCheck(true, 'click');
    expect(h.calls).toHaveLength(2);
    h.store.setReflectNote({ ...note, hash: noteHash(['Client avoids conflict', 'and sleep']) });
    await h.store.noteCheck(false, 'click');
    expect(h.calls).toHaveLength(3);
  });

  it('runs from the hidden recipe on a session', async () => {
    const h = setup([{ ok: true, data: { starters: true } }]);
    await h.store.send('', 'typed', { ref: { key: 'check_support' }, title: TITLES.check_support });
    expect(h.asks).toHaveLength(0);
    expect(last(h)).toMatchObject({ status: 'done', starters: true });
  });

  it.each([
    ['transcript_not_ready', 'transcript_not_ready', 'transcript_not_ready'],
    ['note_required', 'ask_failed', 'note_required'],
    ['boom', 'ask_failed', 'reflect_failed'],
  ])('a %s failure shows %s and reports %s', async (code, shown, reported) => {
    const h = setup([{ ok: false, code }]);
    await h.store.noteCheck(false, 'click');
    expect(last(h)).toMatchObject({ status: 'error', errorCode: shown });
    expect(h.tracked).toContainEqual(['reflect_failed', { code: reported }]);
  });

  it('does nothing when the note belongs to another session', async () => {
    const h = setup([]);
    h.store.setReflectNote({ ...note, sessionId: 'other' });
    await h.store.noteCheck(false, 'click');
    expect(h.calls).toHaveLength(0);
    expect(h.store.canCheckNote()).toBe(false);
  });

  it('sends the chat after a check to the reflect function, and think deeper once with deep', async () => {
    const h = setup([
      { ok: true, data: CHECK },
      { ok: true, data: { answer: 'Look at turn 4.', citations: [{ turn_id: 't4', segment_ids: ['g4'], start: 40, speaker: 'client', text: 'x' }, { segment_ids: ['no turn'] }] } },
      { ok: true, data: { answer: 'Deeper.', citations: [] } },
      { ok: true, data: { answer: 'Plain again.', citations: [] } },
    ]);
    await h.store.noteCheck(false, 'click');
    await h.store.send('Why avoidance?');
    expect(h.asks).toHaveLength(0);
    expect(h.calls[1]).toMatchObject({ session_id: 's1', action: 'chat', question: 'Why avoidance?', deep: false, methods: ['cbt'] });
    expect(h.calls[1].history).toEqual([{ question: 'Session discussion', answer: expect.stringContaining('You see avoidance.') }]);
    expect(last(h)).toMatchObject({ status: 'done', answer: 'Look at turn 4.', citations: [{ turnId: 't4', segmentIds: ['g4'], start: 40 }] });
    await h.store.thinkDeeper();
    expect(h.calls[2]).toMatchObject({ action: 'chat', question: 'Think deeper', deep: true });
    await h.store.send('And now?');
    expect(h.calls[3]).toMatchObject({ deep: false });
  });

  it('removes the check answer only after its note was deleted', async () => {
    const h = setup([{ ok: true, data: CHECK }], false);
    await h.store.noteCheck(false, 'click');
    const id = last(h).id;
    expect(await h.store.deleteCheck(id)).toBe(false);
    expect(h.store.get().thread.messages.some((m) => m.id === id)).toBe(true);
    const ok = setup([{ ok: true, data: CHECK }], true);
    await ok.store.noteCheck(false, 'click');
    expect(await ok.store.deleteCheck(last(ok).id)).toBe(true);
    expect(ok.store.get().thread).toMatchObject({ messages: [], noteHash: null });
  });

  it('drops a late check reply when the dialog moved on', async () => {
    let answer: (v: { ok: true; data: unknown }) => void = () => undefined;
    const h = makeStore({ reflect: () => new Promise((r) => (answer = r)) });
    h.store.useScreen('session', SESSION);
    h.store.setReflectNote(note);
    const run = h.store.noteCheck(false, 'click');
    h.store.newDialog();
    answer({ ok: true, data: CHECK });
    await run;
    await settle();
    expect(h.store.get().thread.messages).toEqual([]);
  });

  it.each([
    [{ check: { distress: { quote: 'I cannot go on' }, support: ['x'] } }, 'distress', 'I cannot go on'],
    [{ check: { retelling: 'R', support: ['x'] }, risk: ['quote'] }, 'risk', 'R\n+ x'],
    [{ check: { retelling: 'R' } }, 'no_quotes', 'R'],
  ])('reads %o as a %s check', (data, kind, text) => {
    const r = readCheckReply(data);
    expect(r?.kind).toBe('check');
    if (r?.kind !== 'check') return;
    expect(checkKind(r.check)).toBe(kind);
    expect(checkText(r.check)).toBe(text);
  });

  it('hashes the note lines as unsigned hex of eight digits', () => {
    expect(noteHash([])).toBe('00001505');
    expect(noteHash(['a'])).toBe('0002b606');
    expect(noteHash(['a', 'b'])).toBe(noteHash(['a\nb']));
  });
});
