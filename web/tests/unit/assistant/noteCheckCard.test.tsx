import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { MessageList } from '@/features/assistant/conversation/ConversationView';
import { noteHash } from '@/features/assistant/conversation/store';
import { makeStore } from './conversationKit';

afterEach(cleanup);

const SESSION = { kind: 'session', sessionId: 's1', clientId: 'c1', clientName: 'Anna', sessionDate: '2026-03-01' } as const;
const note = { sessionId: 's1', hash: noteHash(['Avoids conflict']), method: null };

function draw(reply: unknown, deleted = true) {
  const calls: Record<string, unknown>[] = [];
  const h = makeStore({
    reflect: async (body) => {
      calls.push(body);
      return { ok: true, data: reply };
    },
    deleteNote: async () => deleted,
  });
  h.store.useScreen('session', SESSION);
  h.store.setReflectNote(note);
  render(<MessageList store={h.store} strings={en.dialog} check={en.check} openLink={vi.fn()} openCitation={vi.fn()} />);
  return { ...h, calls };
}

describe('the note check card', () => {
  it('shows the sections, offers an update once the note changed, and deletes the answer', async () => {
    const h = draw({ check: { retelling: 'You see avoidance.', support: ['Keeps quiet'], against: ['Argued'], dropped: 2 }, note_id: 'n1' });
    await act(() => h.store.noteCheck(false, 'click'));
    expect(screen.getByText('Support')).toBeTruthy();
    expect(screen.getByText('Keeps quiet')).toBeTruthy();
    expect(screen.getByText('Quotes hidden for not passing the check: 2.')).toBeTruthy();
    expect(screen.queryByText('The note changed')).toBeNull();
    act(() => h.store.setReflectNote({ ...note, hash: noteHash(['Avoids conflict', 'new line']) }));
    expect(screen.getByText('The note changed')).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Update answer' })));
    expect(h.calls.at(-1)).toMatchObject({ action: 'check', force: true });
    await act(async () => fireEvent.click(screen.getAllByRole('button', { name: 'Delete answer' }).at(-1)!));
    expect(screen.queryAllByRole('button', { name: 'Delete answer' })).toHaveLength(1);
  });

  it('shows only the user’s words for a distress check', async () => {
    const h = draw({ check: { distress: { quote: 'I feel hopeless about this client' }, support: ['Hidden point'] }, note_id: 'n1' });
    await act(() => h.store.noteCheck(false, 'click'));
    expect(screen.getByText('You wrote:')).toBeTruthy();
    expect(screen.getByText('I feel hopeless about this client')).toBeTruthy();
    expect(screen.queryByText('Hidden point')).toBeNull();
  });

  it('sends a picked starter to the note-check chat', async () => {
    const h = draw({ starters: true });
    await act(() => h.store.noteCheck(false, 'click'));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: en.check.starters[2] })));
    expect(h.calls.at(-1)).toMatchObject({ action: 'chat', question: en.check.starters[2] });
  });
});
