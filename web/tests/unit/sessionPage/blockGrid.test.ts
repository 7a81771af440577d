import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import {
  applySlot,
  chooseSlot,
  dropOnto,
  dropSlots,
  normalize,
  toggleWidth,
  type GridSnapshot,
  type LayoutEntry,
  type Width,
} from '@/features/sessionPage/lib/blockGrid';

const L = (spec: string): LayoutEntry[] => spec.split(' ').map((t) => ({ id: t.replace(/[hf]$/, ''), width: t.endsWith('h') ? 'half' : 'full' }));
const S = (l: LayoutEntry[] | null) => (l ? l.map((e) => `${e.id}${e.width === 'half' ? 'h' : 'f'}`).join(' ') : null);

describe('pairing', () => {
  it.each([
    ['ah bf ch', 'af bf cf'],
    ['ah bh ch', 'ah bh cf'],
    ['ah bh ch dh', 'ah bh ch dh'],
    ['af bh', 'af bf'],
    ['ah bf ch dh', 'af bf ch dh'],
  ])('%s normalises to %s', (input, out) => {
    expect(S(normalize(L(input)))).toBe(out);
  });

  const layouts = fc.array(fc.constantFrom<Width>('half', 'full'), { maxLength: 12 }).map((ws) => ws.map((width, i) => ({ id: `b${i}`, width })));

  it('normalising twice changes nothing more', () => {
    fc.assert(
      fc.property(layouts, (l) => {
        expect(normalize(normalize(l))).toEqual(normalize(l));
      }),
    );
  });

  it('every drop keeps the same blocks, each once', () => {
    fc.assert(
      fc.property(layouts.filter((l) => l.length >= 2), fc.nat(), fc.nat(), fc.constantFrom('row', 'pair'), fc.constantFrom('before', 'after'), (l, a, b, kind, side) => {
        const dragged = l[a % l.length].id;
        const anchor = l[b % l.length].id;
        const ids = l.map((e) => e.id).sort();
        for (const next of [applySlot(l, dragged, { kind: kind as 'row' | 'pair', anchorId: anchor, side: side as 'before' | 'after' }), dropOnto(l, dragged, anchor), toggleWidth(l, dragged)]) {
          if (next) {
            expect(next.map((e) => e.id).sort()).toEqual(ids);
            expect(normalize(next)).toEqual(next);
          }
        }
      }),
    );
  });
});

describe('applying a drop', () => {
  it.each([
    // dragging one of a pair out leaves its partner full
    ['ah bh cf', 'a', { kind: 'row', anchorId: 'c', side: 'after' }, 'bf cf af'],
    // a pair slot beside a full block makes both halves
    ['af bf cf', 'c', { kind: 'pair', anchorId: 'a', side: 'after' }, 'ah ch bf'],
    ['af bf cf', 'c', { kind: 'pair', anchorId: 'a', side: 'before' }, 'ch ah bf'],
    ['af bf', 'x', { kind: 'row', anchorId: 'a', side: 'before' }, null],
    ['af bf', 'a', { kind: 'row', anchorId: 'gone', side: 'before' }, null],
  ] as const)('%s drag %s onto %j -> %s', (input, dragged, slot, out) => {
    expect(S(applySlot(L(input), dragged, slot))).toBe(out);
  });

  it.each([
    // a lone half that is effectively full pairs with the block after it
    ['ah bf cf', 'a', 'ah bh cf'],
    // a half of a pair becomes full, and so does its partner
    ['af bh ch', 'b', 'af bf cf'],
  ])('%s toggles %s to %s', (input, id, out) => {
    expect(S(toggleWidth(L(input), id))).toBe(out);
  });

  it('a lone block cannot change width; a last full block moves before the one above it and pairs with it', () => {
    expect(toggleWidth(L('af'), 'a')).toBeNull();
    expect(S(toggleWidth(L('af bf'), 'b'))).toBe('bh ah');
  });
});

describe('drop slots', () => {
  // Three full-width rows, 100 px high with 20 px gaps, in a wide grid.
  const wide: GridSnapshot = {
    width: 900,
    height: 340,
    rects: { a: { left: 0, top: 0, width: 900, height: 100 }, b: { left: 0, top: 120, width: 900, height: 100 }, c: { left: 0, top: 240, width: 900, height: 100 } },
  };

  it('row lines sit in the gaps; pair slots exist on a wide grid only', () => {
    const slots = dropSlots(L('af bf cf'), 'c', wide);
    const rows = slots.filter((s) => s.kind === 'row');
    expect(rows.map((s) => [s.key, s.capture.top + 1])).toEqual([
      ['row:a:before', -10],
      ['row:b:before', 110],
      ['row:b:after', 230],
    ]);
    expect(slots.filter((s) => s.kind === 'pair').map((s) => s.key)).toEqual(['pair:a:before', 'pair:a:after', 'pair:b:before', 'pair:b:after']);
    // Dropping c right after b leaves it where it is.
    expect(slots.find((s) => s.key === 'row:b:after')?.noop).toBe(true);
    const narrow = dropSlots(L('af bf cf'), 'c', { ...wide, width: 600 });
    expect(narrow.every((s) => s.kind === 'row')).toBe(true);
  });

  it('the pointer picks the nearest eligible slot, none when far outside', () => {
    const slots = dropSlots(L('af bf cf'), 'c', wide);
    expect(chooseSlot(slots, 450, 112, wide, null)?.key).toBe('row:b:before');
    expect(chooseSlot(slots, 850, 50, wide, null)?.key).toBe('pair:a:after');
    expect(chooseSlot(slots, 450, -121, wide, null)).toBeNull();
    // Hysteresis: the current slot stays while it is within 10 px of the winner.
    expect(chooseSlot(slots, 450, 118, wide, 'row:b:before')?.key).toBe('row:b:before');
    expect(chooseSlot(slots, 450, 225, wide, 'row:b:before')?.key).toBe('row:b:after');
  });
});
