import { describe, expect, it } from 'vitest';
import { LevelFeed, PlanTicker, insertDictation, levelToUnit, splitDictation, type PlanPoint } from '@/features/recordingView';
import { dotsFor, historyLength, meterRows } from '@/features/recordingView/lib/level';

describe('level meter mapping', () => {
  it.each([
    [0, 0],
    [Number.NaN, 0],
    [-1, 0],
    [0.00001, 0],
    [0.004, 0], // about -48 dBFS: below the floor
    [10 ** (-44 / 20), 0],
    [10 ** (-25 / 20), 0.5],
    [0.5, 0.9994],
    [1, 1],
    [4, 1],
  ])('level %s reads %s', (v, unit) => {
    expect(levelToUnit(v)).toBeCloseTo(unit, 3);
  });

  it('draws an empty column for 0.004 and a full one for 0.5 on a 28 px canvas', () => {
    const rows = meterRows(28);
    expect(rows).toBe(4);
    expect(dotsFor(levelToUnit(0.004), rows)).toBe(1);
    expect(dotsFor(levelToUnit(0.5), rows)).toBe(4);
  });

  it.each([
    [0, 1],
    [5, 1],
    [6, 1],
    [120, 20],
  ])('a %s px wide canvas keeps %s values', (w, n) => expect(historyLength(w)).toBe(n));

  it('coalesces many levels to one redraw per frame and keeps only what fits', () => {
    const frames: Array<() => void> = [];
    const draws: number[][] = [];
    const feed = new LevelFeed(
      (h) => draws.push([...h]),
      (cb) => frames.push(cb),
      () => undefined,
    );
    feed.resize(18);
    for (const v of [0.5, 0.5, 0.004, 1, 0.5]) feed.push(v);
    expect(frames).toHaveLength(1);
    frames.shift()?.();
    expect(draws).toHaveLength(1);
    expect(draws[0].map((x) => Math.round(x))).toEqual([0, 1, 1]);
    feed.push(0.5);
    expect(frames).toHaveLength(1);
  });

  it('takes readings already on the 0..1 scale as they are, clamped, unreadable as silence', () => {
    const feed = new LevelFeed(
      () => undefined,
      () => 0,
      () => undefined,
    );
    feed.resize(60);
    for (const v of [0.004, 0.5, 1.7, -0.2, Number.NaN]) feed.pushReading(v);
    // A linear capture level of 0.004 would read as nothing; as a reading it is kept.
    expect(feed.values()).toEqual([0.004, 0.5, 1, 0, 0]);
  });
});

describe('dictated points', () => {
  it.each<[string, string[]]>([
    ['Firstly, the mother called. Secondly, sleep is better.', ['The mother called.', 'Sleep is better.']],
    ['firstly the mother called. secondly sleep is better', ['The mother called.', 'Sleep is better']],
    ['First we talked about work. Second, sleep.', ['First we talked about work. Second, sleep.']],
    ['first we talked. second we walked', ['First we talked. second we walked']],
    ['First, work. Second, sleep. Third: money.', ['Work.', 'Sleep.', 'Money.']],
    ['Во-первых, сон. Во-вторых, работа.', ['Сон.', 'Работа.']],
    ['Erstens Schlaf. Zweitens Arbeit.', ['Schlaf.', 'Arbeit.']],
    ['Intro. New point: sleep. Next point, work', ['Intro.', 'Sleep.', 'Work']],
    ['We talked about the first time, secondly nothing.', ['We talked about the first time, secondly nothing.']],
    ['  ', []],
  ])('%j splits into %j', (text, parts) => expect(splitDictation(text)).toEqual(parts));

  it.each<[string | null, number, string[], ReturnType<typeof insertDictation>]>([
    ['', 0, ['Sleep.', 'Work.'], { kind: 'points', parts: ['Sleep.', 'Work.'] }],
    [null, 0, ['Sleep.'], { kind: 'points', parts: ['Sleep.'] }],
    ['', 0, ['Sleep is better'], { kind: 'text', text: 'Sleep is better', caret: 15 }],
    ['She said', 8, ['Sleep is better.'], { kind: 'text', text: 'She said sleep is better.', caret: 25 }],
    ['She said', 8, ['CBT helps.'], { kind: 'text', text: 'She said CBT helps.', caret: 19 }],
    ['Done. ', 6, ['Sleep', 'Work'], { kind: 'text', text: 'Done. Sleep. Work', caret: 17 }],
    ['Before after', 6, ['Middle.'], { kind: 'text', text: 'Before middle after', caret: 13 }],
    ['Before, after', 6, ['Middle.'], { kind: 'text', text: 'Before middle, after', caret: 13 }],
  ])('%j at %s with %j', (field, cursor, parts, out) => expect(insertDictation(field, cursor, parts)).toEqual(out));
});

describe('plan ticks', () => {
  const setup = (results: Array<Promise<boolean>>) => {
    const state = new Map<string, string | null>([['a', null]]);
    const sent: Array<[string, string | null]> = [];
    const ticker = new PlanTicker({
      store: () => results.shift() ?? Promise.resolve(true),
      apply: (id, doneAt) => state.set(id, doneAt),
      broadcast: (id, doneAt) => sent.push([id, doneAt]),
      now: () => 1_000,
    });
    const point = (): PlanPoint => ({ id: 'a', text: 'x', doneAt: state.get('a') ?? null });
    return { state, sent, ticker, point };
  };

  it('takes a failed tick back and tells nobody', async () => {
    const { state, sent, ticker, point } = setup([Promise.resolve(false)]);
    await ticker.toggle(point());
    expect(state.get('a')).toBeNull();
    expect(sent).toEqual([]);
  });

  it('keeps the second state when the first store fails after the second tick', async () => {
    let failFirst: (v: boolean) => void = () => undefined;
    const { state, sent, ticker, point } = setup([new Promise<boolean>((r) => (failFirst = r)), Promise.resolve(true)]);
    const first = ticker.toggle(point());
    expect(state.get('a')).toBe(new Date(1_000).toISOString());
    await ticker.toggle(point());
    expect(state.get('a')).toBeNull();
    failFirst(false);
    await first;
    expect(state.get('a')).toBeNull();
    expect(sent).toEqual([['a', null]]);
  });
});
