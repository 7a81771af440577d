// The assistant beside the recording: which card shows the page's toasts for each flag and client
// state, the toasts held for the recording and handed on when the page goes, the client picker.
import { describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { createFakeRecordingProgram } from '../../../fakes/desktop/fake-recording.js';
import { fakeDesktop } from '../helpers';
import { flagsFromCache, pageWorld } from './pageWorld';
import { ActiveSessionPage } from '@/features/activeSession';
import { showToast } from '@/lib/toast';

const toasts = pageWorld();

function setup(client: { id: string; label: string; avatar: string } | null) {
  const program = createFakeRecordingProgram();
  fakeDesktop({ commands: program.commands });
  program.commands.start_recording({ mode: 'aec3', client });
  render(<ActiveSessionPage cloud={() => null} asPath="/active-session" replace={() => undefined} navigate={() => undefined} />);
}

const velna = { id: 'c1', label: 'Velna', avatar: '' };
const text = (id: string) => screen.queryByTestId(id)?.textContent ?? null;

describe('the assistant beside the recording', () => {
  it.each([
    { name: 'assistant on, quick start off, a client', ask: true, quick: false, client: velna, card: null, toastIn: 'recording-toast-card' },
    { name: 'assistant and quick start on, a client', ask: true, quick: true, client: velna, card: 'client', toastIn: 'assistant-card' },
    { name: 'assistant and quick start on, no client', ask: true, quick: true, client: null, card: 'no-client', toastIn: 'recording-toast-card' },
    { name: 'assistant off', ask: false, quick: true, client: velna, card: null, toastIn: null },
  ])('$name', async ({ ask, quick, client, card, toastIn }) => {
    await flagsFromCache({ 'vantor-ask': ask, 'vantor-quick-start': quick });
    setup(client);
    if (client) await screen.findByTestId('header-client-name');
    // The client lookup asks 12 times, 150 ms apart, before it counts as finished without one.
    else await act(async () => new Promise((r) => setTimeout(r, 2_000)));
    act(() => showToast({ key: 'k', title: 'Upload failed', color: 'critical' }));
    expect(screen.queryByTestId('assistant-card')?.getAttribute('data-state') ?? null).toBe(card);
    if (toastIn) {
      expect(text(toastIn)).toContain('Upload failed');
      expect(screen.getAllByTestId('strip-toast')).toHaveLength(1);
      expect(toasts).toEqual([]);
    } else {
      expect(screen.queryByTestId('strip-toast')).toBeNull();
      expect(toasts.map((t) => t.title)).toEqual(['Upload failed']);
    }
  }, 15_000);

  it('shows a placeholder while the client is looked up, then the picker button that opens the picker', async () => {
    await flagsFromCache({ 'vantor-quick-start': true });
    setup(null);
    expect(screen.getByTestId('assistant-card').getAttribute('data-state')).toBe('loading');
    const pick = await screen.findByTestId('assistant-card-select-client', {}, { timeout: 4_000 });
    expect(pick.textContent).toBe('Select client');
    expect(screen.queryByTestId('active-client-picker')).toBeNull();
    fireEvent.click(pick);
    await screen.findByTestId('active-client-picker');
  });

  it('holds quiet toasts while the page is open and reports them under one heading when it goes', async () => {
    setup(velna);
    await screen.findByTestId('header-client-name');
    act(() => {
      showToast({ title: 'Saved', color: 'positive' });
      showToast({ title: 'Copied', color: 'neutral' });
    });
    expect(screen.queryByTestId('strip-toast')).toBeNull();
    expect(toasts).toEqual([]);
    cleanup();
    // The typography of the dictionaries binds short words to the next one.
    expect(toasts.map((t) => [t.key, t.title?.replace(/\u00a0/g, ' '), t.message])).toEqual([['vaxo:held', 'While you were recording', 'Saved · Copied']]);
    expect(toasts[0].durationMs).toBeGreaterThanOrEqual(1_000);
  });

  it('a toast action runs once and takes the toast away; a lasting toast leaves with the page as it was', async () => {
    setup(velna);
    await screen.findByTestId('header-client-name');
    let retried = 0;
    act(() => {
      showToast({ key: 'retry', title: 'Upload failed', color: 'critical', actions: [{ label: 'Retry', onClick: () => (retried += 1) }] });
      showToast({ key: 'stay', title: 'Upload paused', color: 'warning', durationMs: 0, actions: [{ label: 'Open', onClick: () => undefined }] });
    });
    // A timed toast comes before one that waits for the user.
    expect(text('strip-toast')).toContain('Upload failed');
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(retried).toBe(1);
    await waitFor(() => expect(text('strip-toast')).toContain('Upload paused'));
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByTestId('strip-toast')).toBeNull();
    expect(retried).toBe(1);
    act(() => showToast({ key: 'stay', title: 'Upload paused', color: 'warning', durationMs: 0, actions: [{ label: 'Open', onClick: () => undefined }] }));
    cleanup();
    expect(toasts.map((t) => [t.key, t.durationMs])).toEqual([['stay', 0]]);
  });
});
