// The offer after a ready note as the dock shows it, and what its buttons do.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { resetToastsForTests } from '@/lib/toast';
import { AssistantRoot } from '@/features/assistant/dock/AssistantRoot';
import { assistantSessionHooks } from '@/features/assistant/dock/sessionHooks';
import { RECAP_LOG_KEY } from '@/features/assistant/recap/offerLog';
import { makeStore } from './conversationKit';

afterEach(() => {
  cleanup();
  resetToastsForTests();
  localStorage.clear();
});

const SESSION = { kind: 'session' as const, sessionId: 's1', clientId: 'c1', clientName: 'Mira', sessionDate: '2026-03-09' };
const INPUT = { sessionId: 's1', clientId: 'c1', isDemo: false, noteReady: true, transcriptReady: true, pointCount: 2 };

function dock(reflect = true) {
  const h = makeStore();
  h.store.useScreen('session', SESSION);
  h.store.restoreOpen(false);
  const navigate = vi.fn();
  // The dock keeps its bookkeeping in the page's local storage.
  const hooks = assistantSessionHooks({ store: h.store, storage: { get: (k) => localStorage.getItem(k), set: (k, v) => localStorage.setItem(k, v) }, now: () => Date.now(), recording: () => false, track: () => undefined });
  render(<AssistantRoot store={h.store} strings={en} navigate={navigate} openLink={vi.fn()} />);
  if (reflect) act(() => hooks.reflection({ sessionId: 's1', points: ['Sleep got worse'], ownPoints: [], methodSlug: null, methodLabel: null }));
  act(() => void hooks.offerAfterNote(INPUT));
  return { ...h, hooks, navigate };
}

describe('the after-note offer in the dock', () => {
  it('shows both choices; the recap opens the session’s recap from the assistant', () => {
    const d = dock();
    const offer = screen.getByTestId('after-note-offer');
    expect(offer.textContent).toContain('Note ready. What next?');
    expect(screen.getByRole('button', { name: 'Discuss' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Recap for the client' }));
    expect(d.navigate).toHaveBeenCalledWith('/sessions/s1?share=client&from=vaxo_prompt');
    expect(screen.queryByTestId('after-note-offer')).toBeNull();
  });

  it('without a note to reflect on it offers the recap alone', () => {
    dock(false);
    expect(screen.getByRole('button', { name: 'Recap for the client' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Discuss' })).toBeNull();
  });

  it('leaves with its session and comes back with it', () => {
    const d = dock();
    act(() => d.store.useScreen('session', { ...SESSION, sessionId: 's2' }));
    expect(screen.queryByTestId('after-note-offer')).toBeNull();
    act(() => d.store.useScreen('session', SESSION));
    expect(screen.getByTestId('after-note-offer')).toBeTruthy();
  });

  it('dismissing says where the recap lives; the third dismissal in a row turns offers off', () => {
    const titles: string[] = [];
    for (let i = 0; i < 3; i += 1) {
      // A different client each time, so only the streak counts.
      localStorage.setItem(RECAP_LOG_KEY, JSON.stringify({ ...JSON.parse(localStorage.getItem(RECAP_LOG_KEY) ?? '{}'), asked: [] }));
      const d = dock();
      fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
      expect(d.store.get().afterNote).toBeNull();
      titles.push(document.querySelector('.vx-strip strong')?.textContent ?? '');
      cleanup();
      resetToastsForTests();
      const log = JSON.parse(localStorage.getItem(RECAP_LOG_KEY) ?? '{}') as { clients: Record<string, unknown> };
      // Rename the client so the next round is another client's first decline.
      log.clients = Object.fromEntries(Object.entries(log.clients).map(([k, v]) => [`${k}-${i}`, v]));
      localStorage.setItem(RECAP_LOG_KEY, JSON.stringify(log));
    }
    expect(titles).toEqual(['Got it. The recap is always under “Client Recap”', 'Got it. The recap is always under “Client Recap”', "I won't offer recaps anymore"]);
  });
});
