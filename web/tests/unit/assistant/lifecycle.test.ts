import { describe, expect, it } from 'vitest';
import { getStrings } from '@/i18n';
import { ActionStore, WRITE_MAX, type LifecycleDeps } from '@/features/assistant/commands/actionStore';
import type { Action } from '@/features/assistant/commands/types';
import { plain } from './harness';

function setup(over: Pick<Partial<LifecycleDeps>, 'submitFeedback'> & { open?: boolean; pinned?: boolean; connected?: boolean } = {}) {
  const log: string[] = [];
  const events: Array<[string, Record<string, unknown>]> = [];
  const sent: unknown[] = [];
  let open = over.open ?? true;
  let n = 0;
  const s = new ActionStore({
    strings: () => getStrings('en').vaxoAssistant,
    surface: () => 'home',
    online: () => over.connected ?? true,
    locale: () => 'de',
    dialog: {
      isOpen: () => open,
      open: () => void ((open = true), log.push('open')),
      close: () => void ((open = false), log.push('close')),
      pinned: () => over.pinned ?? false,
    },
    flash: (e) => void log.push(`flash:${e}`),
    track: (e, p) => void events.push([e, p]),
    submitFeedback: over.submitFeedback ?? (async (b) => (sent.push(b), null)),
    nextId: () => (n += 1),
  });
  return { s, log, events, sent, isOpen: () => open };
}

const outcomes = (events: Array<[string, Record<string, unknown>]>) => events.filter(([e]) => e === 'vaxo_command').map(([, p]) => p.outcome);

describe('action lifecycle', () => {
  it('an instant action with an operation runs at once and reports done', async () => {
    const { s, events } = setup();
    let ran = 0;
    const id = s.show('dark', { id: 'theme', safety: 'instant', title: 'Theme: dark', run: async () => (ran++, { ok: true, undo: () => true }) });
    await Promise.resolve();
    await new Promise((r) => setTimeout(r, 0));
    expect(ran).toBe(1);
    expect(s.message(id)).toMatchObject({ status: 'done', canUndo: true });
    expect(outcomes(events)).toEqual(['done']);
  });

  it('an instant action without an operation is done and shown', () => {
    const { s, events } = setup();
    const id = s.show('help', { id: 'help', safety: 'instant', title: 'Help' });
    expect(s.message(id)?.status).toBe('done');
    expect(outcomes(events)).toEqual(['shown']);
  });

  it('a confirm action waits; cancel drops the operation', async () => {
    const { s, events } = setup();
    let ran = 0;
    const id = s.show('rename', { id: 'rename_client', safety: 'confirm', title: 'Rename?', run: async () => (ran++, { ok: true }) });
    expect(s.message(id)?.status).toBe('pending');
    s.cancel(id);
    await s.confirm(id);
    expect(ran).toBe(0);
    expect(s.message(id)?.status).toBe('cancelled');
    expect(outcomes(events)).toEqual(['shown', 'cancelled']);
  });

  it('confirm passes the option; a throwing operation fails with the generic text', async () => {
    const { s, events, log } = setup();
    let picked: string | undefined;
    const id = s.show('move', { id: 'schedule_move', safety: 'confirm', title: 'Move?', run: async (o) => ((picked = o), Promise.reject(new Error('boom'))) });
    await s.confirm(id, 'all');
    expect(picked).toBe('all');
    expect(s.message(id)?.status).toBe('failed');
    expect(plain(s.message(id)?.resultText)).toBe("That didn't work. Try again or do it by hand.");
    expect(outcomes(events)).toEqual(['shown', 'confirmed', 'failed']);
    expect(log).not.toContain('flash:joy');
  });

  it('undo: true → undone; false → done again with the failure text', async () => {
    const { s, events } = setup({ connected: false });
    let undoOk = false;
    const id = s.show('x', { id: 'archive_client', safety: 'confirm', title: 'Archive?', run: async () => ({ ok: true, undo: async () => undoOk }) });
    await s.confirm(id);
    expect(await s.undo(id)).toBe(false);
    expect(s.message(id)).toMatchObject({ status: 'done', canUndo: false });
    expect(plain(s.message(id)?.resultText)).toBe("This needs a connection. Try again when you're back online.");
    const id2 = s.show('x', { id: 'archive_client', safety: 'confirm', title: 'Archive?', run: async () => ({ ok: true, undo: async () => ((undoOk = true), true) }) });
    await s.confirm(id2);
    expect(await s.undo(id2)).toBe(true);
    expect(s.message(id2)?.status).toBe('undone');
    expect(outcomes(events)).toContain('undone');
  });

  it('an instant navigating action keeps a closed dialog closed and closes an open one after running', async () => {
    const closed = setup({ open: false });
    const nav: Action = { id: 'nav.schedule', safety: 'instant', title: 'Opening Schedule', navigates: true, run: async () => ({ ok: true }) };
    closed.s.show('open schedule', nav);
    expect(closed.log).not.toContain('open');
    const opened = setup({ open: true });
    opened.s.show('open schedule', nav);
    await new Promise((r) => setTimeout(r, 0));
    expect(opened.log).toContain('close');
    const pinned = setup({ open: true, pinned: true });
    pinned.s.show('open schedule', nav);
    await new Promise((r) => setTimeout(r, 0));
    expect(pinned.log).not.toContain('close');
  });

  it('next runs the stored operation and reports opened', async () => {
    const { s, events } = setup();
    let opened = 0;
    const id = s.show('ready?', { id: 'app.processing', safety: 'instant', title: 'Checking', run: async () => ({ ok: true, text: 'Done', next: { label: 'Open session', run: () => void opened++ } }) });
    await new Promise((r) => setTimeout(r, 0));
    expect(s.message(id)?.nextLabel).toBe('Open session');
    await s.openNext(id);
    expect(opened).toBe(1);
    expect(outcomes(events)).toContain('opened');
  });
});

describe('write card', () => {
  const write: Action = { id: 'write_orvik', safety: 'instant', title: 'Write to Orvik', write: { topic: 'problem', text: 'x'.repeat(WRITE_MAX + 10) } };

  it('starts editing with the text cut to 5,000 characters and sends a bug report', async () => {
    const { s, sent, events, log } = setup();
    const id = s.show('bug', write);
    expect(s.message(id)?.write).toMatchObject({ status: 'editing' });
    expect(s.message(id)?.write?.text).toHaveLength(WRITE_MAX);
    s.editWrite(id, '  the widget freezes  ');
    await s.sendWrite(id);
    expect(sent).toEqual([{ type: 'bug', message: 'the widget freezes', locale: 'de', origin: 'vaxo_command' }]);
    expect(s.message(id)?.write?.status).toBe('sent');
    expect(events).toContainEqual(['feedback_message_sent', { kind: 'problem', origin: 'vaxo_command' }]);
    expect(log).toContain('flash:joy');
    s.editWrite(id, 'changed after sending');
    expect(s.message(id)?.write?.text).toBe('  the widget freezes  ');
  });

  it('an idea is sent as a feature', async () => {
    const { s, sent } = setup();
    const id = s.show('idea', { ...write, write: { topic: 'idea', text: 'dark widget' } });
    await s.sendWrite(id);
    expect(sent).toMatchObject([{ type: 'feature' }]);
  });

  it('a failed send keeps the text and says so; offline is a failure', async () => {
    const failing = setup({ submitFeedback: async () => ({ code: 'failed' }) });
    const id = failing.s.show('bug', { ...write, write: { topic: 'problem', text: 'keeps crashing' } });
    await failing.s.sendWrite(id);
    expect(failing.s.message(id)?.write).toMatchObject({ status: 'failed', text: 'keeps crashing' });
    expect(plain(failing.s.message(id)?.resultText)).toBe("Didn't send. Your text is still here, please try again.");
    expect(failing.log).toContain('flash:embarrassed');
    const offline = setup({ connected: false });
    const id2 = offline.s.show('bug', { ...write, write: { topic: 'problem', text: 'keeps crashing' } });
    await offline.s.sendWrite(id2);
    expect(offline.sent).toEqual([]);
    expect(offline.s.message(id2)?.write?.status).toBe('failed');
  });

  it('an empty text is not sent; cancel makes the card cancelled', async () => {
    const { s, sent } = setup();
    const id = s.show('idea', { ...write, write: { topic: 'idea', text: '   ' } });
    await s.sendWrite(id);
    expect(sent).toEqual([]);
    s.cancelWrite(id);
    expect(s.message(id)?.status).toBe('cancelled');
  });

  it('a thread knows whether it offered writing to the makers', () => {
    const { s } = setup();
    expect(s.writeOffered()).toBe(false);
    s.show('help', { id: 'help', safety: 'instant', title: 'Help', writeHinted: true });
    expect(s.writeOffered()).toBe(true);
    s.reset();
    expect(s.writeOffered()).toBe(false);
  });
});
