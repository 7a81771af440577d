// The summary's motion arithmetic: reveal stagger, layout keys, which blocks glide, settled id sets.
import { describe, expect, it } from 'vitest';
import { layoutKey, moves, revealTiming, sameIds } from '@/features/sessionPage/lib/motion';

describe('the reveal of cards', () => {
  const cases: [number, boolean, number, number][] = [
    [0, false, 300, 0],
    [1, false, 300, 70],
    [8, false, 300, 560],
    [12, false, 300, 560],
    [0, true, 460, 0],
    [3, true, 460, 270],
    [20, true, 460, 720],
    [-1, false, 300, 0],
  ];
  it.each(cases)('card %i after regeneration %s: %i ms from %i ms', (i, after, duration, delay) => {
    expect(revealTiming(i, after)).toEqual({ durationMs: duration, delayMs: delay });
  });
});

describe('gliding blocks', () => {
  const at = (entries: [string, number, number][]) => new Map(entries.map(([id, left, top]) => [id, { left, top }]));
  it('moves only blocks that shifted by more than 1 px, from their old offset', () => {
    const before = at([['a', 0, 0], ['b', 0, 200], ['c', 400, 200], ['gone', 0, 400]]);
    const after = at([['a', 0.5, 1], ['b', 0, 0], ['c', 0, 400], ['new', 0, 600]]);
    expect([...moves(before, after)]).toEqual([
      ['b', { dx: 0, dy: 200 }],
      ['c', { dx: 400, dy: -200 }],
    ]);
  });
  it('a layout key changes with an order or a width, not otherwise', () => {
    const k = layoutKey([{ id: 'a', width: 'half' }, { id: 'b', width: 'half' }]);
    expect(k).toBe('a:half|b:half');
    expect(layoutKey([{ id: 'b', width: 'half' }, { id: 'a', width: 'half' }])).not.toBe(k);
    expect(layoutKey([{ id: 'a', width: 'full' }, { id: 'b', width: 'half' }])).not.toBe(k);
  });
  it('id sets compare without order', () => {
    expect(sameIds(['a', 'b'], ['b', 'a'])).toBe(true);
    expect(sameIds(['a', 'b'], ['a'])).toBe(false);
    expect(sameIds(['a', 'b'], ['a', 'c'])).toBe(false);
  });
});
