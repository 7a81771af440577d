import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { ConversationView } from '@/features/assistant/conversation/ConversationView';
import { DONE, makeStore, settle } from './conversationKit';

afterEach(cleanup);

function draw() {
  const h = makeStore();
  h.store.useScreen('client', { kind: 'client', clientId: 'a', clientName: 'Anna' });
  const openCitation = vi.fn();
  render(<ConversationView store={h.store} strings={en.dialog} openLink={vi.fn()} openCitation={openCitation} />);
  const ask = (q: string) => {
    const input = screen.getByRole('textbox', { name: 'Question for Vaxo' });
    fireEvent.change(input, { target: { value: q } });
    fireEvent.keyDown(input, { key: 'Enter' });
  };
  return { ...h, ask, openCitation };
}

describe('conversation view', () => {
  it('streams an answer into the list and opens its citation', async () => {
    const h = draw();
    h.ask('What about sleep?');
    expect(screen.getByText('What about sleep?')).toBeTruthy();
    expect(screen.getByText('Writing the answer…')).toBeTruthy();
    act(() => {
      h.asks[0].emit({ type: 'delta', text: 'Sleep came up [t', part: null });
      h.clock.tick();
    });
    expect(within(screen.getByRole('log')).getByText('Sleep came up')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Stop answer' })).toBeTruthy();
    await act(async () => {
      h.asks[0].emit(DONE);
      h.asks[0].end({ ok: true });
      await settle();
    });
    fireEvent.click(screen.getByRole('button', { name: 'Source 1' }));
    expect(h.openCitation).toHaveBeenCalledWith(expect.objectContaining({ turnId: 't1' }), null);
    expect(screen.getByRole('button', { name: 'Send' })).toBeTruthy();
  });

  it('stops an answer and tags it', async () => {
    const h = draw();
    h.ask('Q');
    act(() => {
      h.asks[0].emit({ type: 'delta', text: 'Half', part: null });
    });
    fireEvent.click(screen.getByRole('button', { name: 'Stop answer' }));
    expect(screen.getByText('Half')).toBeTruthy();
    expect(screen.getByText('Stopped')).toBeTruthy();
  });

  it.each([
    ['transcript_not_ready', "The transcript isn't ready yet."],
    ['no_sessions', 'This client has no sessions yet.'],
    ['ask_failed', "Couldn't answer. Try again."],
  ] as const)('shows the %s error', async (code, text) => {
    const h = draw();
    h.ask('Q');
    await act(async () => {
      h.asks[0].end({ ok: false, code, aborted: false });
      await settle();
    });
    expect(screen.getByRole('alert').textContent).toBe(text);
  });
});
