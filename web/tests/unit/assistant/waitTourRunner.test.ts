import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import type { Outcome, Reaction } from '@/features/assistant/strip/attention';
import type { StripToast } from '@/features/assistant/strip/queue';
import { COUNTS_EVERY_MS, INTRO_DELAY_MS, OUTSIDE_EVERY_MS, waitTourKey, type WaitFeature } from '@/features/assistant/news/waitTour';
import { WAIT_TOUR_TOAST_KEY, WaitTourRunner, type ProcessingSession, type Recap, type WaitFacts, type WaitTourDeps } from '@/features/assistant/news/waitTourRunner';

const NOW = Date.UTC(2026, 5, 20, 12);
const SESSION: ProcessingSession = { sessionId: 's1', clientId: 'c1', clientName: 'Anna', startedAt: NOW - 3_600_000 };
const FACTS: WaitFacts = { sessions: 1, finished: 0, scheduleOn: true, hasSchedule: false, siteAvailable: true, insightsOn: true };
const RECAP: Recap = { html: '<p>We agreed</p>', text: 'We agreed', lines: ['Agreed: walk daily'] };

interface RigOptions {
  facts?: Partial<WaitFacts> | null;
  grant?: Outcome;
  introduced?: WaitFeature[];
  gift?: boolean;
  copy?: boolean;
  recap?: Recap | null;
  quiet?: boolean;
}

function rig(o: RigOptions = {}) {
  const store = new Map<string, string>();
  if (o.introduced) store.set(waitTourKey('u1'), JSON.stringify(o.introduced));
  let strip: StripToast | null = null;
  const toasts: StripToast[] = [];
  const events: [string, Record<string, unknown> | undefined][] = [];
  const reactions: Reaction[] = [];
  const calls: string[] = [];
  const factsAsked: (number | null)[] = [];
  const gifts: unknown[] = [];
  const deps: WaitTourDeps = {
    now: () => Date.now(),
    setTimer: (fn, ms) => setTimeout(fn, ms),
    clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
    storage: { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => void store.set(k, v) },
    userId: 'u1',
    strings: () => en.waitTour,
    enabled: () => true,
    quiet: () => o.quiet ?? true,
    facts: async (upTo) => {
      factsAsked.push(upTo);
      return o.facts === null ? null : { ...FACTS, ...o.facts };
    },
    budget: { ask: () => o.grant ?? 'granted', react: (r) => void reactions.push(r) },
    strip: { show: (t) => void (strip = t), present: (k) => strip?.key === k },
    act: {
      openScheduleSettings: () => void calls.push('schedule'),
      openInsights: () => void calls.push('insights'),
      giveGift: (waitFor) => {
        gifts.push(waitFor);
        return o.gift ?? true;
      },
      loadRecap: async () => (o.recap === undefined ? RECAP : o.recap),
      copyRecap: async () => o.copy ?? true,
      recapCopied: (s) => void calls.push(`copied:${s.sessionId}`),
      openRecapEditor: (id) => void calls.push(`editor:${id}`),
      proposeNext: (s) => void calls.push(`plan:${s.sessionId}`),
      toast: (t) => void toasts.push(t),
      track: (e, p) => void events.push([e, p]),
    },
  };
  const runner = new WaitTourRunner(deps);
  const press = async (label: string) => {
    const a = strip?.actions?.find((x) => x.label === label);
    if (!a) throw new Error(`no "${label}" in ${JSON.stringify(strip?.actions?.map((x) => x.label))}`);
    a.onClick();
    await vi.advanceTimersByTimeAsync(0);
  };
  return {
    runner,
    store,
    toasts,
    events,
    reactions,
    calls,
    gifts,
    factsAsked,
    press,
    strip: () => strip,
    dismiss: () => void (strip = null),
    introduced: () => JSON.parse(store.get(waitTourKey('u1')) ?? '[]') as string[],
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

describe('wait tour while a recording is processed', () => {
  it.each<[string, Partial<WaitFacts>, WaitFeature[], string | null]>([
    ['first session: the recap', {}, [], en.waitTour.intro.recap],
    ['second session: the schedule', { sessions: 2 }, ['recap'], en.waitTour.intro.schedule],
    ['second session with a schedule already: nothing', { sessions: 2, hasSchedule: true }, ['recap'], null],
    ['third session: the gift', { sessions: 3 }, ['recap', 'schedule'], en.waitTour.intro.gift],
    ['third session without the site: nothing', { sessions: 3, siteAvailable: false }, ['recap', 'schedule'], null],
    ['fourth session: nothing', { sessions: 4 }, [], null],
  ])('%s', async (_n, facts, introduced, text) => {
    const r = rig({ facts, introduced });
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS - 1);
    expect(r.strip()).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(r.strip()?.message ?? null).toBe(text);
    if (text) expect(r.factsAsked).toEqual([SESSION.startedAt]);
  });

  it('introduces the recap with its card, remembers it and reports it', async () => {
    const r = rig();
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    expect(r.strip()).toMatchObject({ key: WAIT_TOUR_TOAST_KEY, card: en.waitTour.cards.recap });
    expect(r.introduced()).toEqual(['recap']);
    expect(r.events).toContainEqual(['vaxo_wait_feature_shown', { feature: 'recap', nth: 1, quiet: false }]);
    await r.press('Got it');
    expect(r.events).toContainEqual(['vaxo_wait_feature_action', { card: 'recap', action: 'got_it' }]);
    expect(r.reactions).toEqual(['engaged']);
  });

  it('says nothing when the budget does not grant, and does not count the feature as introduced', async () => {
    const r = rig({ grant: 'deferred' });
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    expect(r.strip()).toBeNull();
    expect(r.introduced()).toEqual([]);
  });

  it('skips the introduction when the note is ready within the delay', async () => {
    const r = rig();
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(100);
    await r.runner.noteReady('s1');
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    expect(r.strip()).toBeNull();
  });

  it('leaves no timer behind after a reset', async () => {
    const r = rig();
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(0);
    r.runner.reset();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('wait tour when the note is ready', () => {
  it('follows the recap introduction with the recap card; copying marks it copied', async () => {
    const r = rig();
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    await r.runner.noteReady('s1');
    expect(r.strip()).toMatchObject({ message: 'The analysis is ready. Session recap for Anna:', card: { title: en.waitTour.cards.recap.title, lines: RECAP.lines } });
    await r.press('Copy the recap');
    expect(r.calls).toEqual(['copied:s1']);
    expect(r.toasts.at(-1)).toMatchObject({ color: 'positive', message: en.waitTour.copied });
  });

  it('reports a failed copy without marking the recap copied', async () => {
    const r = rig({ copy: false });
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    await r.runner.noteReady('s1');
    await r.press('Copy the recap');
    expect(r.calls).toEqual([]);
    expect(r.toasts.at(-1)).toMatchObject({ color: 'critical', message: en.waitTour.copyFailed });
  });

  it('uses a recap set meanwhile and answers "Not now" with where the button lives', async () => {
    const r = rig({ recap: null });
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    r.runner.setRecap('s1', { ...RECAP, lines: ['set'] });
    await r.runner.noteReady('s1');
    expect(r.strip()?.card?.lines).toEqual(['set']);
    await r.press('Not now');
    expect(r.toasts.at(-1)?.message).toBe(en.waitTour.laterReply.recap);
    expect(r.events).toContainEqual(['vaxo_wait_feature_action', { card: 'recap', action: 'later' }]);
  });

  it('shows no recap when none could be read', async () => {
    const r = rig({ recap: null });
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    r.dismiss();
    await r.runner.noteReady('s1');
    expect(r.strip()).toBeNull();
  });

  it('after the schedule introduction proposes the next session', async () => {
    const r = rig({ facts: { sessions: 2 }, introduced: ['recap'] });
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    await r.press('Set up');
    await r.runner.noteReady('s1');
    expect(r.calls).toEqual(['schedule', 'plan:s1']);
  });

  it.each<[string, Partial<WaitFacts>, boolean]>([
    ['fifth analysis with Insights on', { sessions: 5 }, true],
    ['fifth analysis with Insights off', { sessions: 5, insightsOn: false }, false],
    ['sixth analysis', { sessions: 6 }, false],
  ])('%s', async (_n, facts, shown) => {
    const r = rig({ facts });
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    await r.runner.noteReady('s1');
    expect(r.strip()?.message ?? null).toBe(shown ? en.waitTour.intro.insights : null);
    if (!shown) return;
    await r.press('Open Insights');
    expect(r.calls).toEqual(['insights']);
    expect(r.introduced()).toEqual(['insights']);
  });
});

describe('wait tour gift', () => {
  const third = { facts: { sessions: 3 }, introduced: ['recap', 'schedule'] as WaitFeature[] };

  it('hands the announcement the gift, waiting for the processing session', async () => {
    const r = rig(third);
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    await r.press('Open the gift');
    expect(r.gifts).toEqual([{ sessionId: 's1', clientName: 'Anna' }]);
    expect(r.events).toContainEqual(['vaxo_wait_feature_action', { card: 'gift', action: 'accept' }]);
    expect(r.toasts).toEqual([]);
  });

  it('no longer waits for a note that became ready before the answer', async () => {
    const r = rig(third);
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    await r.runner.noteReady('s1');
    await r.press('Open the gift');
    expect(r.gifts).toEqual([undefined]);
  });

  it('gives the "Later" reply when no announcement took the gift', async () => {
    const r = rig({ ...third, gift: false });
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    await r.press('Open the gift');
    expect(r.toasts.at(-1)?.message).toBe(en.waitTour.laterReply.gift);
    expect(r.events).toContainEqual(['vaxo_wait_feature_action', { card: 'gift', action: 'later' }]);
  });
});

describe('wait tour outside processing', () => {
  /** Looks as the questions tick would, letting the counts' read finish between looks. */
  const looks = async (r: ReturnType<typeof rig>, n: number) => {
    const out: boolean[] = [];
    for (let i = 0; i < n; i++) {
      out.push(r.runner.check());
      await vi.advanceTimersByTimeAsync(OUTSIDE_EVERY_MS);
    }
    return out;
  };

  it('offers the schedule card quietly after the second finished session', async () => {
    const r = rig({ facts: { finished: 2 } });
    expect(await looks(r, 2)).toEqual([false, true]);
    expect(r.strip()).toMatchObject({ message: en.waitTour.intro.scheduleQuiet, card: en.waitTour.cards.schedule });
    expect(r.events).toContainEqual(['vaxo_wait_feature_shown', { feature: 'schedule', nth: 2, quiet: true }]);
    expect(r.factsAsked).toEqual([null]);
  });

  it('looks at most every 60 s', async () => {
    const r = rig({ facts: { finished: 2 } });
    r.runner.check();
    await vi.advanceTimersByTimeAsync(OUTSIDE_EVERY_MS - 1);
    expect(r.runner.check()).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(r.runner.check()).toBe(true);
  });

  it('reads the counts at most every 30 minutes', async () => {
    const r = rig({ facts: { finished: 1 } });
    r.runner.check();
    await vi.advanceTimersByTimeAsync(0);
    for (let i = 0; i < 10; i++) expect(r.runner.check()).toBe(false);
    expect(r.factsAsked).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(COUNTS_EVERY_MS - 1);
    r.runner.check();
    expect(r.factsAsked).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(OUTSIDE_EVERY_MS);
    r.runner.check();
    expect(r.factsAsked).toHaveLength(2);
  });

  it('waits while a session is processed, and never repeats a card', async () => {
    const r = rig({ facts: { sessions: 9, finished: 5 } });
    void r.runner.start(SESSION);
    await vi.advanceTimersByTimeAsync(INTRO_DELAY_MS);
    expect(await looks(r, 2)).toEqual([false, false]);
    r.runner.clear('s1');
    expect(await looks(r, 2)).toEqual([false, true]);
    expect(r.strip()?.message).toBe(en.waitTour.intro.insights);
    await r.press('Later');
    expect(r.toasts.at(-1)?.message).toBe(en.waitTour.laterReply.insights);
    r.dismiss();
    expect(await looks(r, 3)).toEqual([false, false, false]);
  });

  it('tells the budget a card left unanswered was ignored', async () => {
    const r = rig({ facts: { finished: 3 } });
    await looks(r, 2);
    r.dismiss();
    expect(r.runner.check()).toBe(false);
    expect(r.reactions).toEqual(['ignored']);
  });

  it('stays silent while the assistant is busy', async () => {
    const r = rig({ facts: { finished: 2 }, quiet: false });
    expect(await looks(r, 3)).toEqual([false, false, false]);
    expect(r.introduced()).toEqual([]);
  });
});
