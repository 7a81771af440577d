// Dragging points inside one card: the new order, refusals, and points that arrive later.
import { describe, expect, it } from 'vitest';
import { movePoint, orderPoints } from '@/features/sessionPage/lib/pointOrder';

const letters: Record<string, string> = { s1: 'S', s2: 'S', o1: 'O', a1: 'A', a2: 'A' };
const letterOf = (id: string) => letters[id] ?? null;

describe('moving a point', () => {
  const cases: [string, string[], string, string, ((id: string) => string | null) | undefined, string[] | null][] = [
    ['down past two', ['a', 'b', 'c', 'd'], 'a', 'c', undefined, ['b', 'c', 'a', 'd']],
    ['up to the top', ['a', 'b', 'c', 'd'], 'd', 'a', undefined, ['d', 'a', 'b', 'c']],
    ['onto itself', ['a', 'b'], 'a', 'a', undefined, null],
    ['unknown dragged point', ['a', 'b'], 'x', 'a', undefined, null],
    ['unknown target', ['a', 'b'], 'a', 'x', undefined, null],
    ['within one letter', ['s1', 's2', 'o1', 'a1', 'a2'], 'a2', 'a1', letterOf, ['s1', 's2', 'o1', 'a2', 'a1']],
    ['across letters is refused', ['s1', 's2', 'o1', 'a1', 'a2'], 'a1', 's1', letterOf, null],
  ];
  it.each(cases)('%s', (_n, ids, active, over, lf, want) => {
    expect(movePoint(ids, active, over, lf)).toEqual(want);
  });

  it('keeps every id once', () => {
    const ids = ['a', 'b', 'c', 'd', 'e'];
    for (const x of ids) for (const y of ids) {
      const r = movePoint(ids, x, y);
      if (r) expect([...r].sort()).toEqual(ids);
    }
  });
});

describe('ordering the points of a card', () => {
  const pts = (...ids: string[]) => ids.map((id) => ({ id }));
  it('follows the dragged order and appends points it does not know, in their own order', () => {
    expect(orderPoints(pts('a', 'b', 'new1', 'c', 'new2'), ['c', 'a', 'b']).map((p) => p.id)).toEqual(['c', 'a', 'b', 'new1', 'new2']);
  });
  it('forgets deleted points', () => {
    expect(orderPoints(pts('a', 'c'), ['c', 'b', 'a']).map((p) => p.id)).toEqual(['c', 'a']);
  });
  it('without an order keeps the given one', () => {
    expect(orderPoints(pts('b', 'a'), null).map((p) => p.id)).toEqual(['b', 'a']);
  });
});
