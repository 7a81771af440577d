// Order positions of a dragged client, computed from its new neighbours.

export const ORDER_STEP = 1024;

const round6 = (n: number) => Math.round(n * 1e6) / 1e6;

/** A position for the neighbour lookup: a missing one counts as (index + 1) × step. */
export function effectivePosition(p: number | null | undefined, index: number): number {
  return typeof p === 'number' && Number.isFinite(p) ? p : (index + 1) * ORDER_STEP;
}

export function positionBetween(prev: number | null, next: number | null): number {
  if (prev !== null && next !== null) return round6((prev + next) / 2);
  if (prev !== null) return round6(prev + ORDER_STEP);
  if (next !== null) return round6(next - ORDER_STEP);
  return ORDER_STEP;
}

export interface Placed {
  /** The new position of the moved client. */
  position: number;
  /** Every client whose position changed (a renumbering touches them all). */
  changed: Array<{ id: string; position: number }>;
}

/**
 * Places `id` at `toIndex` of the list without it. When rounding leaves no room strictly between
 * the neighbours, the list is renumbered in steps first, so repeated drops into one gap keep order.
 */
export function placeClient(list: ReadonlyArray<{ id: string; orderPosition: number | null }>, id: string, toIndex: number): Placed | null {
  const from = list.findIndex((c) => c.id === id);
  if (from < 0) return null;
  const rest = list.filter((c) => c.id !== id);
  const at = Math.max(0, Math.min(toIndex, rest.length));
  let positions = rest.map((c, i) => effectivePosition(c.orderPosition, i));
  const changed: Array<{ id: string; position: number }> = [];
  const fits = (ps: number[]) => {
    const prev = at > 0 ? ps[at - 1] : null;
    const next = at < ps.length ? ps[at] : null;
    const p = positionBetween(prev, next);
    const ok = (prev === null || p > prev) && (next === null || p < next);
    return { p, ok };
  };
  const first = fits(positions);
  let p = first.p;
  if (!first.ok) {
    positions = rest.map((_, i) => (i + 1) * ORDER_STEP);
    rest.forEach((c, i) => changed.push({ id: c.id, position: positions[i] }));
    ({ p } = fits(positions));
  }
  changed.push({ id, position: p });
  return { position: p, changed };
}
