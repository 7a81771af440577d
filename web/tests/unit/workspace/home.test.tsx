// Deleting a session from the home view waits out the Undo toast before anything is sent.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { HomeView, UNDO_MS } from '@/features/workspace/components/HomeView';
import { getStrings } from '@/i18n';
import { resetToastsForTests, registerToastHost, type Toast } from '@/lib/toast';
import type { ClientView } from '@/features/account';

afterEach(() => {
  cleanup();
  resetToastsForTests();
  vi.useRealTimers();
});

const client: ClientView = {
  id: 'c1', displayName: 'Anna K.', email: null, pronouns: null, startedOn: null, methodOverride: null, manualPatternNotes: null,
  clientUnderRuRegime: false, contacts: [], archivedAt: null, orderPosition: 1024, isDemo: false,
};

function renderHome(onDeleteSession: (id: string) => Promise<{ ok: boolean; message: string }>) {
  const toasts: Toast[] = [];
  registerToastHost({ show: (t: Toast) => void toasts.push(t), hide: () => undefined });
  render(
    <HomeView
      strings={getStrings('en')}
      locale="en-US"
      loading={false}
      clients={[client]}
      sessions={[{ id: 's1', clientId: 'c1', createdAt: '2024-03-01T10:00:00Z', sessionDate: '2024-03-01', durationSeconds: 3000, detail: null }]}
      notice={null}
      desktop
      canRecord
      onAddClient={vi.fn()}
      onOpenExample={null}
      onStartSession={vi.fn()}
      onUpload={vi.fn()}
      onDeleteSession={onDeleteSession}
    />,
  );
  return toasts;
}

async function confirmDelete() {
  fireEvent.click(screen.getByRole('button', { name: getStrings('en').main.sessions.deleteSession }));
  fireEvent.click(screen.getByRole('button', { name: getStrings('en').main.sessions.delete }));
}

describe('home view delete', () => {
  it('Undo within the toast never calls the backend and brings the row back', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const del = vi.fn(async () => ({ ok: true, message: '' }));
    const toasts = renderHome(del);
    await confirmDelete();
    expect(screen.queryAllByTestId('session-row')).toHaveLength(0);
    await act(async () => vi.advanceTimersByTime(UNDO_MS - 1));
    act(() => toasts.at(-1)?.actions?.[0].onClick());
    await act(async () => vi.advanceTimersByTime(UNDO_MS * 2));
    expect(del).not.toHaveBeenCalled();
    expect(screen.getAllByTestId('session-row')).toHaveLength(1);
  });

  it('deletes once the toast has passed, and a refused delete shows the row again', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const del = vi.fn(async () => ({ ok: false, message: 'nope' }));
    renderHome(del);
    await confirmDelete();
    await act(async () => vi.advanceTimersByTime(UNDO_MS));
    expect(del).toHaveBeenCalledWith('s1');
    expect(screen.getAllByTestId('session-row')).toHaveLength(1);
  });
});
