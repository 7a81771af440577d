// The page's offers after a ready note counted on the page itself: the after-note offer after 20 s in
// view (1 s ticks, asked again for up to 30 s while the recap is not cached) and the client feedback
// offer after 45 s (2 s ticks). Only the interval timers are fake, so the fake cloud still answers.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, render, screen } from '@testing-library/react';
import { SEEDED_SESSION_ID } from '../../../fakes/cloud/sessionSeed.mjs';
import { SessionPage } from '@/features/sessionPage';
import { NO_SESSION_HOOKS, SessionPageHooksContext, type OfferAnswer, type SessionPageHooks } from '@/features/sessionPage/lib/assistantHooks';
import { sessionPageSuite, wait } from './harness';

const router = { isReady: true, query: { id: SEEDED_SESSION_ID } as Record<string, string>, push: vi.fn(async () => true), replace: vi.fn(async () => true), asPath: '/', pathname: '/sessions/[id]' };
vi.mock('next/router', () => ({ useRouter: () => router }));

const cloud = sessionPageSuite().get;

let focused = true;
async function openWith(hooks: SessionPageHooks) {
  vi.spyOn(document, 'hasFocus').mockImplementation(() => focused);
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
  render(
    <SessionPageHooksContext.Provider value={hooks}>
      <SessionPage />
    </SessionPageHooksContext.Provider>,
  );
  await screen.findAllByTestId('summary-block', {}, wait);
}

/** Moves the page's interval clock on by whole seconds. */
const seconds = (n: number) => act(() => vi.advanceTimersByTime(n * 1_000));

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  focused = true;
});

describe('the after-note offer on the page', { timeout: 60_000 }, () => {
  it('is asked once after 20 s in view, with the session facts, and not again once answered', async () => {
    const offer = vi.fn((): OfferAnswer => 'offered');
    await openWith({ ...NO_SESSION_HOOKS, offerAfterNote: offer });
    seconds(19);
    expect(offer).not.toHaveBeenCalled();
    seconds(1);
    expect(offer).toHaveBeenCalledTimes(1);
    const session = cloud().tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID) as { client_id: string };
    const live = cloud().tables.table('note_points').filter((p: { session_id: string; deleted_at: string | null }) => p.session_id === SEEDED_SESSION_ID && !p.deleted_at).length;
    expect(offer.mock.calls[0]).toEqual([{ sessionId: SEEDED_SESSION_ID, clientId: session.client_id, isDemo: false, noteReady: true, transcriptReady: true, pointCount: live }]);
    seconds(60);
    expect(offer).toHaveBeenCalledTimes(1);
  });

  it('while the recap is not cached it asks every second for 30 s more, then stops', async () => {
    const offer = vi.fn((): OfferAnswer => 'not_cached');
    await openWith({ ...NO_SESSION_HOOKS, offerAfterNote: offer });
    seconds(20);
    expect(offer).toHaveBeenCalledTimes(1);
    seconds(10);
    expect(offer).toHaveBeenCalledTimes(11);
    seconds(20);
    // 20 s, then each second up to 50 s.
    expect(offer).toHaveBeenCalledTimes(31);
    seconds(30);
    expect(offer).toHaveBeenCalledTimes(31);
  });

  it('counts only the seconds the window is focused', async () => {
    const offer = vi.fn((): OfferAnswer => 'skipped');
    focused = false;
    await openWith({ ...NO_SESSION_HOOKS, offerAfterNote: offer });
    seconds(40);
    expect(offer).not.toHaveBeenCalled();
    focused = true;
    seconds(12);
    focused = false;
    seconds(30);
    focused = true;
    seconds(7);
    expect(offer).not.toHaveBeenCalled();
    seconds(1);
    expect(offer).toHaveBeenCalledTimes(1);
  });
});

describe('leaving the page before the after-note offer', { timeout: 60_000 }, () => {
  const leave = () => {
    focused = false;
    act(() => void window.dispatchEvent(new Event('blur')));
  };
  const comeBack = () => {
    focused = true;
    act(() => void window.dispatchEvent(new Event('focus')));
  };

  /** The page's 3 s waits, caught to be run by hand; every other timer runs as usual. */
  function catchWaits(): (() => void)[] {
    const real = window.setTimeout;
    const waits: (() => void)[] = [];
    vi.spyOn(window, 'setTimeout').mockImplementation(((fn: () => void, ms?: number, ...rest: unknown[]) =>
      ms === 3_000 ? (waits.push(fn), 0) : real(fn, ms, ...rest)) as typeof window.setTimeout);
    return waits;
  }

  it('after 5 s in view, hands the offer to the notification 3 s later instead of the page', async () => {
    const waits = catchWaits();
    const offer = vi.fn((): OfferAnswer => 'offered');
    const away = vi.fn();
    await openWith({ ...NO_SESSION_HOOKS, offerAfterNote: offer, afterNoteAway: away });
    seconds(5);
    leave();
    expect(waits).toHaveLength(1);
    expect(away).not.toHaveBeenCalled();
    act(() => waits[0]());
    expect(away).toHaveBeenCalledTimes(1);
    expect(away.mock.calls[0][0]).toMatchObject({ sessionId: SEEDED_SESSION_ID, noteReady: true });
    comeBack();
    seconds(60);
    expect(offer).not.toHaveBeenCalled();
    leave();
    seconds(5);
    expect(away).toHaveBeenCalledTimes(1);
  });

  it('back in the window within the 3 s, no notification: the page offers once the 20 s are reached', async () => {
    const waits = catchWaits();
    const offer = vi.fn((): OfferAnswer => 'offered');
    const away = vi.fn();
    await openWith({ ...NO_SESSION_HOOKS, offerAfterNote: offer, afterNoteAway: away });
    seconds(6);
    leave();
    expect(waits).toHaveLength(1);
    comeBack();
    act(() => waits[0]());
    expect(away).not.toHaveBeenCalled();
    seconds(14);
    expect(offer).toHaveBeenCalledTimes(1);
  });

  it('before 5 s in view, leaving changes nothing: the page offers once the 20 s are reached', async () => {
    const offer = vi.fn((): OfferAnswer => 'offered');
    const away = vi.fn();
    await openWith({ ...NO_SESSION_HOOKS, offerAfterNote: offer, afterNoteAway: away });
    seconds(4);
    leave();
    comeBack();
    seconds(16);
    expect(offer).toHaveBeenCalledTimes(1);
    expect(away).not.toHaveBeenCalled();
  });
});

describe('the client feedback offer on the page', { timeout: 60_000 }, () => {
  it('is asked once after 45 s in view, counted in 2 s ticks, for the session’s real client', async () => {
    const feedback = vi.fn();
    await openWith({ ...NO_SESSION_HOOKS, offerClientFeedback: feedback });
    seconds(44);
    expect(feedback).not.toHaveBeenCalled();
    // The tick at 46 s is the first with 45 s counted.
    seconds(2);
    expect(feedback).toHaveBeenCalledTimes(1);
    const session = cloud().tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID) as { client_id: string };
    expect(feedback.mock.calls[0]).toEqual([{ sessionId: SEEDED_SESSION_ID, clientId: session.client_id }]);
    seconds(120);
    expect(feedback).toHaveBeenCalledTimes(1);
  });

  it('is not asked for an example client', async () => {
    const session = cloud().tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID) as { client_id: string };
    const client = cloud().tables.table('clients').find((r: { id: string }) => r.id === session.client_id) as Record<string, unknown>;
    const edit = (cloud().tables as unknown as { edit: (n: string, r: object, p: object) => void }).edit.bind(cloud().tables);
    edit('clients', client, { is_demo: true });
    try {
      const feedback = vi.fn();
      const offer = vi.fn((): OfferAnswer => 'skipped');
      await openWith({ ...NO_SESSION_HOOKS, offerClientFeedback: feedback, offerAfterNote: offer });
      seconds(90);
      expect(feedback).not.toHaveBeenCalled();
      // The after-note offer still runs: the assistant decides about example clients.
      expect(offer).toHaveBeenCalledTimes(1);
    } finally {
      edit('clients', client, { is_demo: false });
    }
  });
});

describe('a note read on the page', { timeout: 60_000 }, () => {
  it('is told once, after 30 s in view counted only while focused', async () => {
    const signals: string[] = [];
    focused = false;
    await openWith({ ...NO_SESSION_HOOKS, noteSignal: (k) => void signals.push(k) });
    seconds(45);
    expect(signals).toEqual([]);
    focused = true;
    seconds(29);
    expect(signals).toEqual([]);
    seconds(1);
    expect(signals).toEqual(['read']);
    seconds(120);
    expect(signals).toEqual(['read']);
  });

  it('is not told for the example session', async () => {
    const session = cloud().tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID) as Record<string, unknown>;
    const edit = (cloud().tables as unknown as { edit: (n: string, r: object, p: object) => void }).edit.bind(cloud().tables);
    edit('sessions', session, { is_demo: true });
    try {
      const signals: string[] = [];
      const offer = vi.fn((): OfferAnswer => 'skipped');
      await openWith({ ...NO_SESSION_HOOKS, noteSignal: (k) => void signals.push(k), offerAfterNote: offer });
      seconds(60);
      // The page counted its time in view: the after-note offer was asked meanwhile.
      expect(offer).toHaveBeenCalledTimes(1);
      expect(signals).toEqual([]);
    } finally {
      edit('sessions', session, { is_demo: false });
    }
  });
});
