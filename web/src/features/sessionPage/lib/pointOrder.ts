// The order of points inside one card after the therapist dragged them; kept on the page only.

/** The points in the dragged order; points the order does not know keep their place after it. */
export function orderPoints<P extends { id: string }>(points: readonly P[], order: readonly string[] | null): P[] {
  if (!order || order.length === 0) return [...points];
  const rank = new Map(order.map((id, i) => [id, i]));
  const known = points.filter((p) => rank.has(p.id)).sort((a, b) => (rank.get(a.id) as number) - (rank.get(b.id) as number));
  return [...known, ...points.filter((p) => !rank.has(p.id))];
}

/**
 * Moves `active` to the place of `over`. Null when nothing moves: an unknown id, a drop onto itself,
 * or two points of different letters (a lettered card keeps each point in its letter).
 */
export function movePoint(ids: readonly string[], active: string, over: string, letterOf: (id: string) => string | null = () => null): string[] | null {
  const from = ids.indexOf(active);
  const to = ids.indexOf(over);
  if (from < 0 || to < 0 || from === to) return null;
  if (letterOf(active) !== letterOf(over)) return null;
  const next = [...ids];
  next.splice(from, 1);
  next.splice(to, 0, active);
  return next;
}
