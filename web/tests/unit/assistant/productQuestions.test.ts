import { describe, expect, it } from 'vitest';
import type { Outcome, Reaction } from '@/features/assistant/strip/attention';
import type { StripToast } from '@/features/assistant/strip/queue';
import { ASKS_KEY, parseAsks, recordNoteSignal, type AsksMemory } from '@/features/assistant/news/asks';
import { ASK_TOAST_KEY, ProductQuestions, type AskFacts, type CloseOutcome } from '@/features/assistant/news/productQuestions';

const DAY = 86_400_000;
const NOW = Date.UTC(2026, 5, 20, 12);
const FACTS: AskFacts = { allowed: new Set(['feature:schedule', 'note_correction']), settled: new Set(), finishedNotes: 4, firstRecordingAt: NOW - 20 * DAY, lastRecordingAt: NOW - DAY };

function rig(o: { memory?: Partial<AsksMemory>; grant?: Outcome; claimId?: string | null; submit?: boolean[] } = {}) {
  let now = NOW;
  let onStrip: StripToast | null = null;
  let visible = true;
  const timers = new Map<number, () => void>();
  let nextTimer = 1;
  const reactions: Reaction[] = [];
  const asked: boolean[] = [];
  const claims: [string, string][] = [];
  const closes: [string, CloseOutcome, string | null][] = [];
  const submits: [string, string, string][] = [];
  const events: string[] = [];
  const submitResults = [...(o.submit ?? [])];
  const memory: AsksMemory = { noteRead: null, correction: null, uses: {}, feature: { schedule: NOW - DAY }, ...o.memory };
  const q = new ProductQuestions({
    now: () => now,
    setTimer: (fn) => {
      const id = nextTimer++;
      timers.set(id, fn);
      return id;
    },
    clearTimer: (t) => void timers.delete(t as number),
    storage: { getItem: (k) => (k === ASKS_KEY ? JSON.stringify(memory) : null) },
    strings: () => ({ offer: 'Quick question? 10 seconds', answer: 'Answer' }),
    quiet: () => true,
    facts: async () => FACTS,
    budget: {
      ask: (hot) => {
        asked.push(hot);
        return o.grant ?? 'granted';
      },
      react: (r) => void reactions.push(r),
    },
    strip: { show: (t) => (onStrip = t), present: (k) => onStrip?.key === k, visible: (k) => visible && onStrip?.key === k },
    claim: async (topic, key) => {
      claims.push([topic, key]);
      return o.claimId === undefined ? 'ask-1' : o.claimId;
    },
    submit: async (id, choice, message) => {
      submits.push([id, choice, message]);
      return submitResults.length ? submitResults.shift()! : true;
    },
    close: (id, outcome, choice) => void closes.push([id, outcome, choice]),
    track: (e) => void events.push(e),
  });
  const settle = async () => {
    for (let i = 0; i < 4; i++) await Promise.resolve();
  };
  const offer = async () => {
    q.check();
    await settle();
    return q.check();
  };
  return {
    q,
    offer,
    settle,
    reactions,
    asked,
    claims,
    closes,
    submits,
    events,
    timers,
    strip: () => onStrip,
    leaveStrip: () => (onStrip = null),
    hide: () => (visible = false),
    pass: (ms: number) => (now += ms),
  };
}

describe('product question runner', () => {
  it('offers the qualified feature, claims it once seen for 3 s, and closes it as answered', async () => {
    const r = rig();
    expect(await r.offer()).toBe(true);
    expect(r.strip()).toMatchObject({ key: ASK_TOAST_KEY, message: 'Quick question? 10 seconds' });
    expect(r.asked).toEqual([false]);
    r.pass(2_000);
    r.q.check();
    expect(r.claims).toEqual([]);
    r.pass(1_000);
    r.q.check();
    r.q.check();
    expect(r.claims).toEqual([['feature:schedule', 'feature_schedule_v1']]);
    r.q.open();
    r.q.choose('useful');
    await r.q.send('  Works well ');
    expect(r.submits).toEqual([['ask-1', 'useful', 'Works well']]);
    expect(r.q.current()).toEqual({ kind: 'thanks', wrote: true });
    expect(r.closes).toEqual([['ask-1', 'opened', 'useful']]);
    expect(r.claims).toHaveLength(1);
    // The panel closes by itself after the thanks.
    const [[, fire]] = [...r.timers.entries()];
    expect(r.timers.size).toBe(1);
    fire();
    expect(r.q.current()).toBeNull();
    expect(r.events).toEqual(['feedback_ask_shown', 'feedback_ask_answered', 'feedback_ask_closed']);
  });

  it('a card never seen for 3 s is unseen: no claim, no close, the topic stays open', async () => {
    const r = rig();
    await r.offer();
    r.hide();
    r.pass(10_000);
    r.q.check();
    r.leaveStrip();
    expect(r.q.check()).toBe(false);
    await r.settle();
    expect(r.reactions).toEqual(['unseen']);
    expect(r.claims).toEqual([]);
    expect(r.closes).toEqual([]);
  });

  it('a card seen and left unanswered is closed as ignored', async () => {
    const r = rig();
    await r.offer();
    r.pass(3_000);
    r.q.check();
    r.leaveStrip();
    r.q.check();
    await r.settle();
    expect(r.reactions).toEqual(['ignored']);
    expect(r.closes).toEqual([['ask-1', 'ignored', null]]);
  });

  it('a fresh correction is asked as hot with its variant', async () => {
    const r = rig({ memory: { correction: { at: NOW - 5_000, variant: 'removed' } } });
    await r.offer();
    expect(r.asked).toEqual([true]);
    r.q.open();
    await r.settle();
    expect(r.claims).toEqual([['note_correction', 'note_correction_removed_v1']]);
  });

  it('an edited point makes the hot correction question eligible for two minutes, past a feature', async () => {
    const kept = new Map<string, string>();
    const storage = { getItem: (k: string) => kept.get(k) ?? null, setItem: (k: string, v: string) => void kept.set(k, v) };
    // The qualified schedule feature is stored already; the edit comes on top of it.
    storage.setItem(ASKS_KEY, JSON.stringify({ feature: { schedule: NOW - DAY } }));
    recordNoteSignal(storage, 'edited', NOW - 119_000);
    const fresh = rig({ memory: parseAsks(kept.get(ASKS_KEY) ?? null) });
    await fresh.offer();
    expect(fresh.asked).toEqual([true]);
    fresh.q.open();
    await fresh.settle();
    expect(fresh.claims).toEqual([['note_correction', 'note_correction_edited_v1']]);

    recordNoteSignal(storage, 'edited', NOW - 121_000);
    const stale = rig({ memory: parseAsks(kept.get(ASKS_KEY) ?? null) });
    await stale.offer();
    // Past two minutes the correction is gone and the feature is asked about, without the hot pass.
    expect(stale.asked).toEqual([false]);
    stale.q.open();
    await stale.settle();
    expect(stale.claims).toEqual([['feature:schedule', 'feature_schedule_v1']]);
  });

  it.each<[string, (q: ProductQuestions) => void, CloseOutcome]>([
    ['"Don\'t ask about this" closes as muted', (q) => q.mute(), 'muted'],
    ['leaving the panel closes as dismissed', (q) => q.leave(), 'dismissed'],
  ])('%s', async (_n, act, outcome) => {
    const r = rig();
    await r.offer();
    r.q.open();
    r.q.choose('unclear');
    act(r.q);
    await r.settle();
    expect(r.closes).toEqual([['ask-1', outcome, 'unclear']]);
    expect(r.submits).toEqual([]);
  });

  it('keeps the answer on screen when sending fails, and sends it again', async () => {
    const r = rig({ submit: [false, true] });
    await r.offer();
    r.q.open();
    r.q.choose('not_needed');
    await r.q.send('');
    expect(r.q.current()).toMatchObject({ kind: 'text', choice: 'not_needed', failed: true });
    expect(r.closes).toEqual([]);
    await r.q.send('');
    expect(r.q.current()).toEqual({ kind: 'thanks', wrote: false });
  });

  it('offers nothing when the budget says no', async () => {
    const r = rig({ grant: 'deferred' });
    expect(await r.offer()).toBe(false);
    expect(r.strip()).toBeNull();
  });

  it('leaves no timer after a reset during the thanks', async () => {
    const r = rig();
    await r.offer();
    r.q.open();
    r.q.choose('useful');
    await r.q.send('');
    r.q.reset();
    expect(r.timers.size).toBe(0);
    expect(r.q.current()).toBeNull();
  });
});
