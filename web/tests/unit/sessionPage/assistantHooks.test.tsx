// What the session page gives the assistant and takes from it, its palette key and what it reports, against the fake cloud().
import { describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { SEEDED_SESSION_ID } from '../../../fakes/cloud/sessionSeed.mjs';
import { SessionPage } from '@/features/sessionPage';
import { DwellOffer, NO_SESSION_HOOKS, reflectionTexts, SessionPageHooksContext, type NextSessionProposal, type OfferAnswer, type SessionPageActions, type SessionPageHooks } from '@/features/sessionPage/lib/assistantHooks';
import { isPaletteKey } from '@/features/sessionPage/components/SessionPalette';
import { ToastHost } from '@/ui/ToastHost';
import { onTrack } from '@/analytics';
import { FLAG_CACHE_KEY, loadFlags, resetFlags } from '@/analytics/flags';
import { setAnalyticsConfigForTests } from '@/analytics/config';
import { failNext } from '../helpers';
import { sessionPageSuite, wait } from './harness';

const router = { isReady: true, query: { id: SEEDED_SESSION_ID } as Record<string, string>, push: vi.fn(async () => true), replace: vi.fn(async () => true), asPath: '/', pathname: '/sessions/[id]' };
vi.mock('next/router', () => ({ useRouter: () => router }));

describe('the dwell before an offer', () => {
  type Step = [inView: boolean, answer: OfferAnswer | null];
  // [need, extra, ticks (1 s each), seconds at which it asked]
  const cases: [string, number, number, Step[], number[]][] = [
    ['asks once at the needed time', 3, 0, [[true, null], [true, null], [true, 'offered'], [true, null]], [3]],
    ['counts only the seconds in view', 2, 0, [[true, null], [false, null], [false, null], [true, 'skipped'], [true, null]], [2]],
    ['keeps asking while the answer is not cached, up to the extra time', 2, 2, [[true, null], [true, 'not_cached'], [true, 'not_cached'], [true, 'not_cached'], [true, null]], [2, 3, 4]],
    ['stops asking once the answer is given', 1, 10, [[true, 'not_cached'], [true, 'offered'], [true, null]], [1, 2]],
  ];
  it.each(cases)('%s', (_name, need, extra, steps, askedAt) => {
    const offer = new DwellOffer(need, extra);
    const asked: number[] = [];
    for (const [inView, answer] of steps) {
      if (offer.tick(inView, 1)) {
        asked.push(offer.seconds);
        offer.answer(answer ?? 'offered');
      }
    }
    expect(asked).toEqual(askedAt);
    expect(offer.done).toBe(true);
  });

  it('finish ends it without asking', () => {
    const offer = new DwellOffer(1);
    offer.finish();
    expect(offer.tick(true, 5)).toBe(false);
  });
});

describe('points to reflect on', () => {
  it('takes live points outside report formats and picks out the therapist’s own', () => {
    const rows = [
      { text: ' Sleep got worse ', source: 'ai', block_key: 'emotions', deleted_at: null },
      { text: 'Wants fewer late emails', source: 'manual', block_key: 'takeaways', deleted_at: null },
      { text: 'Gone', source: 'manual', block_key: 'takeaways', deleted_at: '2026-01-01T00:00:00Z' },
      { text: 'S: reports worry', source: 'ai', block_key: 'soap', deleted_at: null },
      { text: '   ', source: 'manual', block_key: 'takeaways', deleted_at: null },
    ];
    expect(reflectionTexts(rows, (k) => k === 'soap')).toEqual({ points: ['Sleep got worse', 'Wants fewer late emails'], ownPoints: ['Wants fewer late emails'] });
  });
});

describe('the palette key', () => {
  const cases: [string, Partial<KeyboardEvent>, boolean][] = [
    ['Ctrl+K', { key: 'k', ctrlKey: true }, true],
    ['Cmd+K', { key: 'k', metaKey: true }, true],
    ['Ctrl+Shift+K', { key: 'K', ctrlKey: true }, true],
    ['plain K', { key: 'k' }, false],
    ['Ctrl+Alt+K', { key: 'k', ctrlKey: true, altKey: true }, false],
    ['Ctrl+J', { key: 'j', ctrlKey: true }, false],
  ];
  it.each(cases)('%s', (_n, e, want) => {
    expect(isPaletteKey({ metaKey: false, ctrlKey: false, altKey: false, key: '', ...e })).toBe(want);
  });
});

const cloud = sessionPageSuite().get;

const sessionClientId = () => (cloud().tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID) as { client_id: string }).client_id;
const sessionRow = () => cloud().tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID) as { title: string | null };

async function openWith(hooks: SessionPageHooks, shows = 'summary-block') {
  render(
    <SessionPageHooksContext.Provider value={hooks}>
      <SessionPage />
      <ToastHost />
    </SessionPageHooksContext.Provider>,
  );
  await screen.findByTestId('session-page', {}, wait);
  await screen.findAllByTestId(shows, {}, wait);
}

describe('the session page with the assistant', { timeout: 90_000 }, () => {
  it('registers its actions; a rename shows at once, is stored, and returns on a failed write', async () => {
    let actions: SessionPageActions | null = null;
    let withdrawn = 0;
    await openWith({
      ...NO_SESSION_HOOKS,
      registerActions: (id, a) => {
        expect(id).toBe(SEEDED_SESSION_ID);
        actions = a;
        return () => {
          withdrawn += 1;
        };
      },
    });
    await vi.waitFor(() => expect(actions).not.toBeNull(), wait);
    const act1 = actions as unknown as SessionPageActions;
    let r: { ok: boolean; previousTitle: string | null } | null = null;
    await act(async () => {
      r = await act1.renameSession('  Worry window  ');
    });
    expect(r).toEqual({ ok: true, previousTitle: null });
    expect(sessionRow().title).toBe('Worry window');
    expect(screen.getByTestId('session-title').textContent).toBe('Worry window');

    await failNext(cloud(), { table: 'sessions', method: 'PATCH', times: 1 });
    await act(async () => {
      r = await act1.renameSession('Something else');
    });
    expect(r).toEqual({ ok: false, previousTitle: 'Worry window' });
    expect(sessionRow().title).toBe('Worry window');
    expect(screen.getByTestId('session-title').textContent).toBe('Worry window');

    // Adding a note through the assistant stores a free session note.
    let added = false;
    await act(async () => {
      added = await act1.addNote('  Ask about the new shift  ');
    });
    expect(added).toBe(true);
    expect(cloud().tables.table('session_notes').some((n: { session_id: string; text: string }) => n.session_id === SEEDED_SESSION_ID && n.text === 'Ask about the new shift')).toBe(true);
    cleanup();
    expect(withdrawn).toBe(1);
  });

  it('tells the assistant of an edited point once it is stored; a failed edit tells nothing', async () => {
    const signals: string[] = [];
    await openWith({ ...NO_SESSION_HOOKS, noteSignal: (k) => void signals.push(k) });
    const edit = async (from: string, to: string) => {
      fireEvent.click(await screen.findByLabelText(`Edit point: ${from}`, {}, wait));
      const box = screen.getByLabelText('Edit point');
      fireEvent.change(box, { target: { value: to } });
      fireEvent.keyDown(box, { key: 'Enter' });
    };
    const row = () => cloud().tables.table('note_points').find((r: { id: string }) => r.id === 'point-a1-3') as { text: string };
    await failNext(cloud(), { table: 'note_points', method: 'PATCH', times: 1 });
    await edit('Replaying work emails at night.', 'Replays emails until 2 am.');
    // The failed write puts the old text back.
    await screen.findByText('Couldn’t save', {}, wait);
    await screen.findByLabelText('Edit point: Replaying work emails at night.', {}, wait);
    expect(signals).toEqual([]);
    await edit('Replaying work emails at night.', 'Replays emails until 2 am.');
    await vi.waitFor(() => expect(row().text).toBe('Replays emails until 2 am.'), wait);
    await vi.waitFor(() => expect(signals).toEqual(['edited']), wait);
  });

  it('a window that goes away after 5 s with the note ready gets the away call 3 s later, not the offer', async () => {
    const focus = vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    const offer = vi.fn(() => 'skipped' as const);
    const away = vi.fn();
    await openWith({ ...NO_SESSION_HOOKS, offerAfterNote: offer, afterNoteAway: away });
    await new Promise((r) => setTimeout(r, 5_600));
    focus.mockReturnValue(false);
    window.dispatchEvent(new Event('blur'));
    await new Promise((r) => setTimeout(r, 2_000));
    expect(away).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(away).toHaveBeenCalledTimes(1), { timeout: 3_000 });
    expect(away.mock.calls[0][0]).toMatchObject({ sessionId: SEEDED_SESSION_ID, isDemo: false, noteReady: true, transcriptReady: true });
    expect(offer).not.toHaveBeenCalled();
    // Coming back and leaving again does not call it twice.
    focus.mockReturnValue(true);
    window.dispatchEvent(new Event('focus'));
    focus.mockReturnValue(false);
    window.dispatchEvent(new Event('blur'));
    await new Promise((r) => setTimeout(r, 3_500));
    expect(away).toHaveBeenCalledTimes(1);
  });

  it('shows the next-session proposal and says when booking failed', async () => {
    let push: ((p: NextSessionProposal | null) => void) | null = null;
    const book = vi.fn(async () => false);
    await openWith({
      ...NO_SESSION_HOOKS,
      watchNextSession: (_id, onChange) => {
        push = onChange;
        return () => undefined;
      },
    });
    await vi.waitFor(() => expect(push).not.toBeNull(), wait);
    expect(screen.queryByTestId('next-session')).toBeNull();
    act(() => push?.({ kind: 'proposal', clientName: 'Mira', startsAt: '2027-01-05T10:00:00Z', book }));
    const strip = await screen.findByTestId('next-session', {}, wait);
    expect(strip.textContent).toContain('Next session with Mira');
    expect(strip.textContent).toContain('every week');
    fireEvent.click(screen.getByText('Schedule'));
    await screen.findByText('Couldn\'t schedule it. Try again.', {}, wait);
    expect(book).toHaveBeenCalledTimes(1);
    act(() => push?.({ kind: 'planned', startsAt: '2027-01-05T10:00:00Z' }));
    await vi.waitFor(() => expect(screen.getByTestId('next-session').textContent).toMatch(/^Scheduled: .+, every week$/), wait);
  });

  // [clipboard works, side copied, reported as copied]
  const copyCases: [string, boolean, 'Client recap' | 'Supervision', boolean][] = [
    ['a copied client recap is reported', true, 'Client recap', false],
    ['a failed copy is not', false, 'Client recap', true],
    ['the supervision text is not a recap', true, 'Supervision', true],
  ];
  it.each(copyCases)('%s', async (_n, clipboardWorks, side, none) => {
    const copied = vi.fn();
    const writeText = vi.fn(async () => {
      if (!clipboardWorks) throw new Error('denied');
    });
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    router.query = { id: SEEDED_SESSION_ID, share: '1' };
    try {
      await openWith({ ...NO_SESSION_HOOKS, recapCopied: copied });
      const dialog = await screen.findByTestId('share-dialog', {}, wait);
      fireEvent.click(within(dialog).getByRole('tab', { name: side }));
      await vi.waitFor(() => expect(within(dialog).getByTestId('share-editor').textContent?.trim()).toBeTruthy(), wait);
      fireEvent.click(within(dialog).getByRole('button', { name: side === 'Client recap' ? 'Copy recap' : 'Copy text' }));
      await screen.findByText(clipboardWorks ? (side === 'Client recap' ? 'Recap text copied' : 'Supervision link copied') : 'Could not copy', {}, wait);
      expect(writeText).toHaveBeenCalledTimes(1);
      if (none) expect(copied).not.toHaveBeenCalled();
      else expect(copied.mock.calls).toEqual([[{ sessionId: SEEDED_SESSION_ID, clientId: sessionClientId() }]]);
    } finally {
      router.query = { id: SEEDED_SESSION_ID };
      Reflect.deleteProperty(navigator, 'clipboard');
    }
  });

  it('offers the feedback link for a real client with the flag on, with the day it was last sent', async () => {
    setAnalyticsConfigForTests({ key: 'phc_test', host: 'https://ingest.test', debug: false });
    localStorage.setItem(FLAG_CACHE_KEY, JSON.stringify({ flags: { 'vantor-client-feedback': true }, fetchedAt: Date.now(), distinctId: 'u1' }));
    await loadFlags('u1');
    try {
      const session = cloud().tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID) as { client_id: string; therapist_id: string };
      cloud().tables.seed('client_feedback_invites', session.therapist_id, [{ therapist_id: session.therapist_id, client_id: session.client_id, copied_at: '2026-03-09T12:00:00Z', dismissed_count: 0 }]);
      await openWith(NO_SESSION_HOOKS);
      const more = screen.getByTestId('more-actions');
      await act(async () => {
        more.focus();
        fireEvent.keyDown(more, { key: 'Enter' });
      });
      const item = await screen.findByTestId('feedback-link', {}, wait);
      await vi.waitFor(() => expect(item.textContent).toBe('Feedback linksent March 9'), wait);
    } finally {
      resetFlags();
      setAnalyticsConfigForTests(null);
      localStorage.removeItem(FLAG_CACHE_KEY);
    }
  });

  it('has no feedback link without the flag', async () => {
    await openWith(NO_SESSION_HOOKS);
    const more = screen.getByTestId('more-actions');
    await act(async () => {
      more.focus();
      fireEvent.keyDown(more, { key: 'Enter' });
    });
    await screen.findByText('Delete session', {}, wait);
    expect(screen.queryByTestId('feedback-link')).toBeNull();
  });

  it('Ctrl+K opens the search palette and closes it again', async () => {
    await openWith(NO_SESSION_HOOKS);
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    await screen.findByRole('dialog', {}, wait);
    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    await vi.waitFor(() => expect(screen.queryByRole('dialog')).toBeNull(), wait);
  });
});

describe('what the session page reports', { timeout: 90_000 }, () => {
  it('one opening, a copied summary with its length, and a removed point with its source', async () => {
    const events: [string, Record<string, unknown>][] = [];
    const stop = onTrack((e, p) => events.push([e, p]));
    const copied: string[] = [];
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: async (t: string) => void copied.push(t) } });
    try {
      await openWith(NO_SESSION_HOOKS);
      const named = (n: string) => events.filter(([e]) => e === n).map(([, p]) => p);
      expect(named('note_draft_viewed')).toEqual([{ surface: 'session_page', note_status: 'ready', status: 'ready', has_transcript: true }]);
      expect(named('demo_note_viewed')).toEqual([]);

      const more = screen.getByTestId('more-actions');
      await act(async () => {
        more.focus();
        fireEvent.keyDown(more, { key: 'Enter' });
      });
      fireEvent.click(await screen.findByText('Copy summary', {}, wait));
      await vi.waitFor(() => expect(named('content_copied')).toHaveLength(1), wait);
      expect(named('content_copied')[0]).toEqual({ surface: 'session_page', content: 'summary', chars: copied[0].length });
      expect(copied[0].length).toBeGreaterThan(20);

      const item = (await screen.findByLabelText('Edit point: Keep the morning runs.', {}, wait)).closest('li') as HTMLElement;
      fireEvent.click(item.querySelector('[data-testid="delete-point"]') as HTMLElement);
      await vi.waitFor(() => expect(named('note_point_removed')).toEqual([{ surface: 'session_page', source: 'ai' }]), wait);
      // Re-renders and polls do not report the opening again.
      expect(named('note_draft_viewed')).toHaveLength(1);
    } finally {
      stop();
      Reflect.deleteProperty(navigator, 'clipboard');
    }
  });
});

describe('motion on the page', { timeout: 90_000 }, () => {
  it('points a block update adds animate in for 1.5 s; the points that were there do not', async () => {
    await openWith(NO_SESSION_HOOKS);
    const trigger = await screen.findByLabelText('Section menu: Takeaways', {}, wait);
    await act(async () => {
      trigger.focus();
      fireEvent.keyDown(trigger, { key: 'Enter' });
    });
    fireEvent.click(await screen.findByText('Update block', {}, wait));
    const fresh = await screen.findByLabelText('Edit point: [Local stand-in] A point for “takeaways”.', {}, wait);
    const item = fresh.closest('li') as HTMLElement;
    await vi.waitFor(() => expect(item.hasAttribute('data-fresh')).toBe(true), wait);
    expect(document.querySelectorAll('[data-fresh]')).toHaveLength(1);
    await vi.waitFor(() => expect(document.querySelectorAll('[data-fresh]')).toHaveLength(0), { timeout: 4_000 });
  });
});

describe('the page on the realtime channel', { timeout: 90_000 }, () => {
  it('a change from the cloud ends the note wait at once, although live polls are 30 s apart', async () => {
    setAnalyticsConfigForTests({ key: 'phc_test', host: 'https://ingest.test', debug: false });
    localStorage.setItem(FLAG_CACHE_KEY, JSON.stringify({ flags: { 'vantor-perf-realtime-session': true }, fetchedAt: Date.now(), distinctId: 'u1' }));
    await loadFlags('u1');
    const row = cloud().tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID) as Record<string, unknown>;
    const edit = (cloud().tables as unknown as { edit: (n: string, r: object, p: object) => void }).edit.bind(cloud().tables);
    edit('sessions', row, { note_status: 'generating' });
    const polls = () => cloud().calls.filter((c: { kind: string; table?: string; method?: string; query?: string }) => c.kind === 'table' && c.table === 'sessions' && c.method === 'GET' && /select=note_status(&|$)/.test(c.query ?? '')).length;
    try {
      await openWith(NO_SESSION_HOOKS, 'processing-panel');
      await vi.waitFor(() => expect(cloud().realtimeChannels()).toBe(1), { timeout: 30_000 });
      // The join's own emit polls once; then the loop waits the live interval.
      await vi.waitFor(() => expect(polls()).toBeGreaterThan(0), wait);
      await new Promise((r) => setTimeout(r, 4_000));
      const quiet = polls();
      await new Promise((r) => setTimeout(r, 3_500));
      expect(polls()).toBe(quiet);

      edit('sessions', row, { note_status: 'ready' });
      await vi.waitFor(() => expect(polls()).toBe(quiet + 1), { timeout: 5_000 });
      // "generating" then "ready": the page reloads and shows the summary.
      await screen.findAllByTestId('summary-block', {}, wait);
    } finally {
      edit('sessions', row, { note_status: 'ready' });
      resetFlags();
      setAnalyticsConfigForTests(null);
      localStorage.removeItem(FLAG_CACHE_KEY);
    }
    // Leaving the page removes the channel.
    cleanup();
    await vi.waitFor(() => expect(cloud().realtimeChannels()).toBe(0), wait);
  });
});

describe('the note wait', { timeout: 60_000 }, () => {
  it('a note finished before the first read still ends the wait: the page arrived while it was written', async () => {
    const row = cloud().tables.table('sessions').find((r: { id: string }) => r.id === SEEDED_SESSION_ID) as Record<string, unknown>;
    const edit = (cloud().tables as unknown as { edit: (n: string, r: object, p: object) => void }).edit.bind(cloud().tables);
    edit('sessions', row, { note_status: 'generating' });
    try {
      await openWith(NO_SESSION_HOOKS, 'processing-panel');
      // Ready before the loop's first read (3 s after the page came up): it never reads "generating".
      edit('sessions', row, { note_status: 'ready' });
      await screen.findAllByTestId('summary-block', {}, { timeout: 15_000 });
      expect(screen.queryByTestId('processing-panel')).toBeNull();
    } finally {
      edit('sessions', row, { note_status: 'ready' });
    }
  });
});
