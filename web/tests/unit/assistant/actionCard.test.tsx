// Action cards in the dialog thread: the buttons of each state and what pressing them does.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { ActionStore } from '@/features/assistant/commands/actionStore';
import type { Action } from '@/features/assistant/commands/types';
import { MessageList } from '@/features/assistant/conversation/ConversationView';
import { makeStore, settle } from './conversationKit';
import { plain } from './harness';

afterEach(cleanup);

function draw(submit: (b: unknown) => Promise<unknown | null> = async () => null) {
  const h = makeStore();
  h.store.useScreen('client', { kind: 'client', clientId: 'a', clientName: 'Anna' });
  const actions = new ActionStore({
    strings: () => getStrings('en').vaxoAssistant,
    surface: () => 'client',
    online: () => true,
    locale: () => 'en',
    dialog: { isOpen: () => h.store.get().open, open: () => h.store.open('command'), close: () => h.store.close(), pinned: () => true },
    flash: (e) => h.store.flash(e),
    track: (e, p) => void h.tracked.push([e, p]),
    submitFeedback: submit,
    nextId: () => h.store.takeId(),
    thread: h.store.actionThread(),
  });
  render(<MessageList store={h.store} strings={en.dialog} openLink={vi.fn()} openCitation={vi.fn()} actions={{ store: actions, strings: getStrings('en').vaxoAssistant.cards, offline: getStrings('en').vaxoAssistant.results.offline }} />);
  const show = (action: Action) => act(() => void actions.show('line', action));
  const click = async (name: string) => {
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: as(name) }));
      await settle();
    });
  };
  return { ...h, actions, show, click };
}

const log = () => within(screen.getByRole('log'));
/** Matches a name or text as written, whatever no-break spaces the dictionary typesets into it. */
const as = (text: string) => (content: string, el?: Element | null) => plain(content) === text && (!el || el.children.length === 0);

describe('action cards', () => {
  it('a confirm card runs on “Do it”, shows its done text, and Undo turns it into “Change undone”', async () => {
    const h = draw();
    const undo = vi.fn(async () => true);
    const run = vi.fn(async () => ({ ok: true, text: 'Done: the client is now “Velna K.”', undo }));
    h.show({ id: 'rename_client', safety: 'confirm', title: 'Rename client “Velna” to “Velna K.”?', run });
    expect(log().getByText(as('Rename client “Velna” to “Velna K.”?'))).toBeTruthy();
    expect(run).not.toHaveBeenCalled();
    await h.click('Do it');
    expect(run).toHaveBeenCalledOnce();
    expect(plain(log().getByRole('status').textContent ?? '')).toBe('Done: the client is now “Velna K.”');
    await h.click('Undo');
    expect(undo).toHaveBeenCalledOnce();
    expect(log().getByText(as('Change undone'))).toBeTruthy();
    expect(log().queryByRole('button', { name: as('Undo') })).toBeNull();
  });

  it('Cancel leaves the operation unrun and says so', async () => {
    const h = draw();
    const run = vi.fn(async () => ({ ok: true }));
    h.show({ id: 'archive_client', safety: 'confirm', title: 'Archive client “Velna”?', detail: 'Upcoming appointments will be removed from the schedule. Sessions and notes stay.', run });
    expect(log().getByText(/Upcoming appointments/)).toBeTruthy();
    await h.click('Cancel');
    expect(run).not.toHaveBeenCalled();
    expect(log().getByText(as('Cancelled'))).toBeTruthy();
    expect(log().queryByRole('button', { name: as('Do it') })).toBeNull();
  });

  it.each<[string, Action, string, string | undefined]>([
    ['an option button passes its key', { id: 'schedule_cancel', safety: 'confirm', title: 'Cancel which?', options: [{ key: 'one', label: 'This one' }, { key: 'all', label: 'All of them' }] }, 'All of them', 'all'],
    ['an open-only card runs from its open button', { id: 'open_only.deleteClient', safety: 'open_only', title: 'Delete by hand.', openLabel: 'Open Archived clients' }, 'Open Archived clients', undefined],
  ])('%s', async (_n, action, button, key) => {
    const h = draw();
    const run = vi.fn(async (_o?: string) => ({ ok: true }));
    h.show({ ...action, run });
    expect(log().queryByRole('button', { name: as('Do it') })).toBeNull();
    await h.click(button);
    expect(run).toHaveBeenCalledWith(key);
  });

  it('a failed run shows the failure and offers no Undo; a next step runs from its button', async () => {
    const h = draw();
    h.show({ id: 'last_session', safety: 'instant', title: 'Opening…', run: async () => ({ ok: false, text: '“Velna” has no sessions yet' }) });
    await act(settle);
    expect(plain(log().getByRole('alert').textContent ?? '')).toBe('“Velna” has no sessions yet');
    expect(log().queryByRole('button', { name: as('Undo') })).toBeNull();
    const next = vi.fn();
    h.show({ id: 'app.processing', safety: 'instant', title: 'Checking on the session…', run: async () => ({ ok: true, text: 'Done: the transcript and summary are there.', next: { label: 'Open session', run: next } }) });
    await act(settle);
    await h.click('Open session');
    expect(next).toHaveBeenCalledOnce();
  });

  it('a choice sends its text; an example with fill puts it into the input', async () => {
    const h = draw();
    h.show({ id: 'archive_client.ambiguous', safety: 'instant', title: 'Several clients match “Vel”. Which one?', choices: [{ label: 'Velna', text: 'archive «Velna»' }], examples: [{ label: 'Rename this session to', text: 'Rename this session to ', fill: true }] });
    await h.click('Rename this session to');
    expect(h.store.get().draft).toBe('Rename this session to ');
    await h.click('Velna');
    expect(h.asks.at(-1)?.body.question).toBe('archive «Velna»');
  });

  it.each<[string, unknown | null, string]>([
    ['sent', null, 'Sent. If needed, Orvik will reply by email.'],
    ['refused by the service', { code: 'failed' }, "Didn't send. Your text is still here, please try again."],
  ])('the write card, %s', async (_n, error, text) => {
    const sent: unknown[] = [];
    const h = draw(async (b) => (sent.push(b), error));
    h.show({ id: 'write_orvik', safety: 'instant', title: 'Write to Orvik', write: { topic: 'idea', text: '' } });
    expect(screen.getByRole('button', { name: as('Send') }).hasAttribute('disabled')).toBe(true);
    fireEvent.click(screen.getByRole('tab', { name: as('Something broke') }));
    fireEvent.change(screen.getByRole('textbox', { name: as('Message to Orvik') }), { target: { value: '  The export hangs  ' } });
    await h.click('Send');
    expect(sent).toEqual([{ type: 'bug', message: 'The export hangs', locale: 'en', origin: 'vaxo_command' }]);
    expect(log().getByText(as(text))).toBeTruthy();
  });
});
