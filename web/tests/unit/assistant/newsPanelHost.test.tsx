import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import type { ItemTry, LocalEntry } from '@/features/whatsNew';
import type { ConversationStore } from '@/features/assistant/conversation/store';

let opener: ((e: LocalEntry) => boolean | Promise<boolean>) | null = null;
vi.mock('@/features/whatsNew', () => ({
  useWhatsNew: () => ({
    pending: null,
    offer: null,
    registerOpener: (fn: typeof opener) => {
      opener = fn;
      return () => (opener = null);
    },
  }),
}));

const { NewsPanelHost } = await import('@/features/assistant/news/NewsPanelHost');

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  document.body.innerHTML = '';
});

function draw(t: ItemTry) {
  const store = { setDraft: vi.fn(), open: vi.fn(), pickScope: vi.fn(), send: vi.fn() };
  const navigate = vi.fn();
  const view = render(
    <NewsPanelHost store={store as unknown as ConversationStore} strings={en.news} navigate={navigate} practiceScope scheduleOn />,
  );
  const entry: LocalEntry = { version: '1.2.0', date: '2026-06-15', summary: '', highlights: [], sections: [{ emoji: '', title: 'New', items: [{ id: 'x', title: 'Thing', try: t }] }] };
  act(() => void opener!(entry));
  return { store, navigate, view };
}

describe('news panel host', () => {
  it('a route try closes the panel, goes to the screen and flashes the anchor once it appears', () => {
    const { navigate } = draw({ kind: 'route', route: '/schedule#series' });
    fireEvent.click(screen.getByRole('button', { name: 'Try it' }));
    expect(navigate).toHaveBeenCalledWith('/schedule');
    expect(screen.queryByRole('dialog')).toBeNull();
    const el = document.createElement('div');
    el.id = 'series';
    el.scrollIntoView = vi.fn();
    act(() => void vi.advanceTimersByTime(300));
    expect(el.scrollIntoView).not.toHaveBeenCalled();
    document.body.append(el);
    act(() => void vi.advanceTimersByTime(150));
    expect(el.scrollIntoView).toHaveBeenCalledTimes(1);
    expect(el.hasAttribute('data-vaxo-flash')).toBe(true);
    act(() => void vi.advanceTimersByTime(2_000));
    expect(el.hasAttribute('data-vaxo-flash')).toBe(false);
  });

  it.each([
    [{ kind: 'ask', scope: 'practice', question: 'How is my week?' }, 'How is my week?', true],
    [{ kind: 'ask', scope: 'client', question: 'And this client?' }, 'And this client?', false],
    [{ kind: 'demo', demo: 'schedule' }, 'When is the next session?', false],
  ] as const)('%j puts %j into the input and opens the dialog', (t, draft, practice) => {
    const { store } = draw(t);
    fireEvent.click(screen.getByRole('button', { name: 'Try it' }));
    expect(store.setDraft).toHaveBeenCalledWith(draft);
    expect(store.open).toHaveBeenCalled();
    expect(store.pickScope).toHaveBeenCalledTimes(practice ? 1 : 0);
    expect(store.send).not.toHaveBeenCalled();
  });

  it('stops looking for the anchor once unmounted', () => {
    const { view } = draw({ kind: 'route', route: '/insights#tiles' });
    const lookups = vi.spyOn(document, 'getElementById');
    fireEvent.click(screen.getByRole('button', { name: 'Try it' }));
    act(() => void vi.advanceTimersByTime(300));
    const before = lookups.mock.calls.filter(([id]) => id === 'tiles').length;
    expect(before).toBe(3);
    view.unmount();
    vi.advanceTimersByTime(6_000);
    expect(lookups.mock.calls.filter(([id]) => id === 'tiles').length).toBe(before);
  });
});
