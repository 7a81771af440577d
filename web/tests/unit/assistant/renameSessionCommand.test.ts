// "Rename this session to …" through the rename the open session page registers with the
// assistant: asked first, done text, undo back to the old title, and the way to the page when the
// command is typed anywhere else.
import { describe, expect, it, vi } from 'vitest';
import { getStrings } from '@/i18n';
import { ActionStore } from '@/features/assistant/commands/actionStore';
import { appCommandResolver } from '@/features/assistant/commands/resolver';
import type { Scope } from '@/features/assistant/commands/types';
import { assistantSessionHooks, sessionPageCommands } from '@/features/assistant/dock/sessionHooks';
import { clientScope, makeContext, plain } from './harness';
import { makeStore } from './conversationKit';

const SESSION = (sessionId = 's1'): Scope => ({ kind: 'session', sessionId, clientId: 'v', clientName: 'Velna', sessionDate: '2026-03-09' });
const LINE = 'rename this session to Worry window';

function setup(previousTitle: string | null, ok = true) {
  const h = makeStore();
  const hooks = assistantSessionHooks({ store: h.store, storage: { get: (k) => h.stored.get(k) ?? null, set: (k, v) => void h.stored.set(k, v) }, now: () => 0, recording: () => false, track: () => undefined });
  let title = previousTitle;
  const renameSession = vi.fn(async (next: string) => {
    const before = title;
    if (ok) title = next.trim() || null;
    return { ok, previousTitle: before };
  });
  const withdraw = hooks.registerActions('s1', { jumpToTurn: () => undefined, addNote: async () => true, renameSession });
  let n = 0;
  const actions = new ActionStore({
    strings: () => getStrings('en').vaxoAssistant,
    surface: () => 'session',
    online: () => true,
    locale: () => 'en',
    dialog: { isOpen: () => true, open: () => undefined, close: () => undefined, pinned: () => true },
    flash: () => undefined,
    track: () => undefined,
    submitFeedback: async () => null,
    nextId: () => (n += 1),
  });
  const resolve = async (scope: Scope | null, line = LINE) => {
    const ctx = { ...makeContext({ scope, line }), sessionPage: sessionPageCommands((id) => hooks.pageActions(id), scope) };
    return appCommandResolver(line, ctx);
  };
  return { resolve, actions, renameSession, withdraw, title: () => title };
}

describe('renaming the open session from the assistant', () => {
  it('asks first, renames through the page on “Do it”, and undo brings the old title back', async () => {
    const s = setup('Intake');
    const action = await s.resolve(SESSION());
    expect({ ...action, title: plain(action?.title) }).toMatchObject({ id: 'rename_session', safety: 'confirm', title: 'Rename this session to “Worry window”?' });
    const id = s.actions.show(LINE, action!);
    expect(s.renameSession).not.toHaveBeenCalled();
    await s.actions.confirm(id);
    expect(s.title()).toBe('Worry window');
    expect(s.actions.message(id)).toMatchObject({ status: 'done', canUndo: true });
    expect(plain(s.actions.message(id)?.resultText)).toBe('Done: the session is now “Worry window”');
    expect(await s.actions.undo(id)).toBe(true);
    expect(s.renameSession.mock.calls.map((c) => c[0])).toEqual(['Worry window', 'Intake']);
    expect(s.title()).toBe('Intake');
    expect(s.actions.message(id)?.status).toBe('undone');
  });

  it('undo leaves a session that had no title of its own without one again', async () => {
    const s = setup(null);
    const id = s.actions.show(LINE, (await s.resolve(SESSION()))!);
    await s.actions.confirm(id);
    expect(s.title()).toBe('Worry window');
    await s.actions.undo(id);
    expect(s.title()).toBeNull();
  });

  it('a rename the page could not save fails with nothing to undo', async () => {
    const s = setup('Intake', false);
    const id = s.actions.show(LINE, (await s.resolve(SESSION()))!);
    await s.actions.confirm(id);
    expect(s.actions.message(id)).toMatchObject({ status: 'failed', canUndo: false });
    expect(s.title()).toBe('Intake');
  });

  it.each<[string, Scope | null, boolean]>([
    ['a client scope', clientScope(), false],
    ['the practice', { kind: 'practice' }, false],
    ['no scope', null, false],
    ['another session than the page shows', SESSION('s2'), false],
    ['the page already left', SESSION(), true],
  ])('from %s shows the way to the page and renames nothing', async (_n, scope, leave) => {
    const s = setup('Intake');
    if (leave) s.withdraw();
    const action = await s.resolve(scope);
    expect({ ...action, title: plain(action?.title) }).toMatchObject({ id: 'rename_session.elsewhere', safety: 'instant', title: 'Open the session and repeat the command.' });
    expect(action?.run).toBeUndefined();
    expect(s.renameSession).not.toHaveBeenCalled();
  });
});
