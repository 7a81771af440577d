import { describe, expect, it } from 'vitest';
import { freshAttention } from '@/features/assistant/strip/attention';
import { ATTENTION_KEY, AttentionBudget, parseAttention, type Live } from '@/features/assistant/strip/budget';

const NOW = new Date(2026, 2, 10, 14, 0).getTime();
const MIN = 60_000;

const calm = (): Live => ({
  hintsOff: false, recording: false, uploading: false, errorToastUp: false, assistantBusy: false, stripBusy: false,
  focused: true, launchedAt: NOW - 3 * 3_600_000, nextSessionAt: null, nudgeUp: false,
});

function rig(stored: string | null = null, enabled = true) {
  let now = NOW;
  const store = new Map<string, string>();
  if (stored !== null) store.set(ATTENTION_KEY, stored);
  const live = calm();
  const events: Record<string, unknown>[] = [];
  const budget = new AttentionBudget({
    now: () => now,
    storage: { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => void store.set(k, v) },
    enabled: () => enabled,
    live: () => live,
    track: (e, p) => void events.push({ event: e, ...p }),
  });
  const saved = () => parseAttention(store.get(ATTENTION_KEY) ?? null, now);
  return { budget, live, events, saved, store, at: (t: number) => (now = t) };
}

describe('stored attention budget', () => {
  it('remembers a grant across instances: the same store refuses a second news today', () => {
    const a = rig();
    expect(a.budget.ask('news')).toBe('granted');
    const b = rig(a.store.get(ATTENTION_KEY)!);
    b.at(NOW + 20 * MIN);
    // The spacing rule has passed; the daily cap of one L message is what refuses.
    expect(b.budget.ask('news')).toBe('deferred');
    expect(b.saved()).toMatchObject({ todayL: 1, todayTL: 1, lastAt: NOW, lastLAt: NOW });
  });

  it('puts back what a grant counted when the message was never seen', () => {
    const r = rig(JSON.stringify({ ...freshAttention(NOW), lastAt: NOW - 60 * MIN, lastShown: { news: NOW - 5 * 86_400_000 } }));
    expect(r.budget.ask('news')).toBe('granted');
    expect(r.saved().todayL).toBe(1);
    r.budget.reactTo('news', 'unseen');
    expect(r.saved()).toMatchObject({ todayL: 0, todayTL: 0, lastAt: NOW - 60 * MIN, lastLAt: 0, lastShown: { news: NOW - 5 * 86_400_000 } });
    expect(r.budget.ask('news')).toBe('granted');
  });

  it('raises the level on a dismissal and keeps it for the next launch', () => {
    const r = rig();
    expect(r.budget.ask('news')).toBe('granted');
    r.budget.reactTo('news', 'dismissed');
    expect(r.saved().levels.news).toBe(1);
    expect(r.saved().reactions).toEqual([false]);
  });

  it('reports a repeated deferral once, and every drop', () => {
    const r = rig();
    r.live.focused = false;
    r.budget.ask('news');
    r.budget.ask('news');
    r.live.focused = true;
    r.live.hintsOff = true;
    r.budget.ask('news');
    r.budget.ask('news');
    expect(r.events).toEqual([
      { event: 'vaxo_attention', kind: 'news', outcome: 'deferred', level: 0, quiet: 0 },
      { event: 'vaxo_attention', kind: 'news', outcome: 'dropped', level: 0, quiet: 0 },
      { event: 'vaxo_attention', kind: 'news', outcome: 'dropped', level: 0, quiet: 0 },
    ]);
  });

  it('waits after an error toast closes and after the assistant goes idle, from what it observed', () => {
    const r = rig();
    r.budget.observe({ errorUp: true, assistantBusy: false, recording: false });
    r.budget.observe({ errorUp: false, assistantBusy: false, recording: false });
    r.at(NOW + 119_000);
    expect(r.budget.ask('recap')).toBe('deferred');
    r.at(NOW + 120_000);
    r.budget.observe({ errorUp: false, assistantBusy: true, recording: false });
    r.budget.observe({ errorUp: false, assistantBusy: false, recording: false });
    r.at(NOW + 120_000 + 299_000);
    expect(r.budget.ask('recap')).toBe('deferred');
    r.at(NOW + 120_000 + 300_000);
    expect(r.budget.ask('recap')).toBe('granted');
  });

  it('holds news for ten minutes after a recording stopped, but not a recap', () => {
    const r = rig();
    r.budget.observe({ errorUp: false, assistantBusy: false, recording: true });
    r.budget.observe({ errorUp: false, assistantBusy: false, recording: false });
    r.at(NOW + 9 * MIN);
    expect(r.budget.ask('news')).toBe('deferred');
    expect(r.budget.ask('recap')).toBe('granted');
  });

  it('grants everything and stores nothing while switched off', () => {
    const r = rig(null, false);
    r.live.hintsOff = true;
    expect(r.budget.ask('news')).toBe('granted');
    r.budget.reactTo('news', 'dismissed');
    expect(r.store.has(ATTENTION_KEY)).toBe(false);
  });

  it.each<[string, string | null, Partial<ReturnType<typeof freshAttention>>]>([
    ['nothing stored', null, { todayL: 0, quiet: 0 }],
    ['not JSON', '{', { todayL: 0 }],
    ['an array', '[1]', { todayL: 0 }],
    ["yesterday's counters", JSON.stringify({ day: '2026-03-09', todayL: 1, todayTL: 2, lastAt: 5 }), { todayL: 0, todayTL: 0, lastAt: 5 }],
    ["today's counters", JSON.stringify({ day: '2026-03-10', todayL: 1, todayAsk: 1 }), { todayL: 1, todayAsk: 1 }],
    ['a level out of range and a bad quiet', JSON.stringify({ levels: { news: 9, ask: -1 }, quiet: 3 }), { levels: { news: 4, nudge: 0, ready_counts: 0, ask: 0, recap: 0 }, quiet: 0 }],
    ['reactions with junk', JSON.stringify({ reactions: [true, 'x', false, 1] }), { reactions: [true, false] }],
  ])('reads %s field by field', (_name, raw, want) => {
    expect(parseAttention(raw, NOW)).toMatchObject(want);
  });
});
