// Layout arithmetic of the two-column block grid: pairing of half blocks, drop slots, applying a drop.

export type Width = 'full' | 'half';
export interface LayoutEntry {
  id: string;
  width: Width;
}
export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}
export interface GridSnapshot {
  width: number;
  height: number;
  rects: Record<string, Rect>;
}
export interface DropSlot {
  key: string;
  kind: 'row' | 'pair';
  anchorId: string;
  side: 'before' | 'after';
  ghost: Rect;
  capture: Rect;
  noop: boolean;
}

export const NARROW_GRID = 680;
const ROW_TOLERANCE = 8;
const DEFAULT_GAP = 16;
const OUTSIDE_LIMIT = 120;
const HYSTERESIS = 10;

/** The widths entries actually get: two consecutive halves share a row, a lone half is full. */
export function effectiveWidths(layout: readonly LayoutEntry[]): Width[] {
  const out: Width[] = layout.map(() => 'full');
  let pending: number | null = null;
  layout.forEach((e, i) => {
    if (e.width === 'half') {
      if (pending === null) pending = i;
      else {
        out[pending] = 'half';
        out[i] = 'half';
        pending = null;
      }
    } else {
      pending = null;
    }
  });
  return out;
}

export function normalize(layout: readonly LayoutEntry[]): LayoutEntry[] {
  const w = effectiveWidths(layout);
  return layout.map((e, i) => ({ id: e.id, width: w[i] }));
}

export function sameLayout(a: readonly LayoutEntry[], b: readonly LayoutEntry[]): boolean {
  return a.length === b.length && a.every((e, i) => e.id === b[i].id && e.width === b[i].width);
}

/** Removes `id`; a half partner it leaves behind becomes full. */
function withoutEntry(layout: readonly LayoutEntry[], id: string): LayoutEntry[] {
  const norm = normalize(layout);
  const i = norm.findIndex((e) => e.id === id);
  if (i < 0) return norm;
  const out = norm.map((e) => ({ ...e }));
  if (norm[i].width === 'half') {
    // Pairs are formed left to right, so the partner is the neighbour that is also half.
    const halvesBefore = norm.slice(0, i + 1).filter((_, k) => norm[k].width === 'half').length;
    const partner = halvesBefore % 2 === 1 ? i + 1 : i - 1;
    if (out[partner]) out[partner].width = 'full';
  }
  out.splice(i, 1);
  return out;
}

export function applySlot(layout: readonly LayoutEntry[], dragged: string, slot: Pick<DropSlot, 'kind' | 'anchorId' | 'side'>): LayoutEntry[] | null {
  if (!layout.some((e) => e.id === dragged)) return null;
  const rest = withoutEntry(layout, dragged);
  const a = rest.findIndex((e) => e.id === slot.anchorId);
  if (a < 0) return null;
  if (slot.kind === 'pair') rest[a] = { ...rest[a], width: 'half' };
  const at = slot.side === 'after' ? a + 1 : a;
  rest.splice(at, 0, { id: dragged, width: slot.kind === 'pair' ? 'half' : 'full' });
  return normalize(rest);
}

/** Dropping straight onto another block: the dragged one takes that block's index. */
export function dropOnto(layout: readonly LayoutEntry[], dragged: string, target: string): LayoutEntry[] | null {
  const from = layout.findIndex((e) => e.id === dragged);
  const to = layout.findIndex((e) => e.id === target);
  if (from < 0 || to < 0) return null;
  const out = [...layout];
  const [moved] = out.splice(from, 1);
  out.splice(to, 0, moved);
  return normalize(out);
}

export function toggleWidth(layout: readonly LayoutEntry[], id: string): LayoutEntry[] | null {
  if (layout.length < 2) return null;
  const norm = normalize(layout);
  const i = norm.findIndex((e) => e.id === id);
  if (i < 0) return null;
  const isHalf = (l: LayoutEntry[]) => normalize(l).find((e) => e.id === id)?.width === 'half';
  const set = (l: LayoutEntry[], k: number, w: Width) => l.map((e, j) => (j === k ? { ...e, width: w } : e));
  if (norm[i].width === 'half') return normalize(set(norm, i, 'full'));
  const tries: LayoutEntry[][] = [set(norm, i, 'half')];
  if (i + 1 < norm.length) tries.push(set(set(norm, i, 'half'), i + 1, 'half'));
  if (i > 0) {
    const moved = [...norm];
    const [b] = moved.splice(i, 1);
    moved.splice(i - 1, 0, b);
    tries.push(set(set(moved, i - 1, 'half'), i, 'half'));
  }
  for (const t of tries) if (isHalf(t)) return normalize(t);
  return null;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(Math.max(v, lo), Math.max(lo, hi));

interface Row {
  ids: string[];
  top: number;
  bottom: number;
}

/** Every place the dragged block may go, from one snapshot taken at drag start. */
export function dropSlots(layout: readonly LayoutEntry[], dragged: string, snap: GridSnapshot): DropSlot[] {
  const rows: Row[] = [];
  for (const e of layout) {
    if (e.id === dragged) continue;
    const r = snap.rects[e.id];
    if (!r) continue;
    const last = rows[rows.length - 1];
    if (last && Math.abs(r.top - last.top) <= ROW_TOLERANCE) {
      last.ids.push(e.id);
      last.bottom = Math.max(last.bottom, r.top + r.height);
    } else rows.push({ ids: [e.id], top: r.top, bottom: r.top + r.height });
  }
  if (rows.length === 0) return [];
  const gaps = rows.slice(1).map((r, i) => r.top - rows[i].bottom);
  const g = gaps.length ? gaps.reduce((a, b) => a + b, 0) / gaps.length : DEFAULT_GAP;
  const first = rows[0];
  const last = rows[rows.length - 1];
  const slots: Omit<DropSlot, 'noop'>[] = [];
  const rowSlot = (y: number, anchorId: string, side: 'before' | 'after') =>
    slots.push({
      key: `row:${anchorId}:${side}`,
      kind: 'row',
      anchorId,
      side,
      ghost: { left: 0, top: clamp(y - 24, first.top - 8, last.bottom - 40), width: snap.width, height: 48 },
      capture: { left: 0, top: y - 1, width: snap.width, height: 2 },
    });
  rowSlot(first.top - g / 2, first.ids[0], 'before');
  for (let i = 1; i < rows.length; i += 1) rowSlot((rows[i - 1].bottom + rows[i].top) / 2, rows[i].ids[0], 'before');
  rowSlot(last.bottom + g / 2, last.ids[last.ids.length - 1], 'after');
  if (snap.width >= NARROW_GRID) {
    for (const row of rows) {
      const a0 = snap.rects[row.ids[0]];
      const a1 = row.ids[1] ? snap.rects[row.ids[1]] : null;
      const gutter = a1 ? Math.max(0, a1.left - (a0.left + a0.width)) : DEFAULT_GAP;
      const s = (snap.width - gutter) / 2;
      const h = row.bottom - row.top;
      const inset = clamp(0.28 * h, 20, 72);
      const capH = Math.max(h - 2 * inset, 8);
      for (const side of ['before', 'after'] as const) {
        slots.push({
          key: `pair:${row.ids[0]}:${side}`,
          kind: 'pair',
          anchorId: row.ids[0],
          side,
          ghost: { left: side === 'before' ? 0 : snap.width - s, top: row.top, width: s, height: h },
          capture: { left: side === 'before' ? 0 : snap.width - snap.width / 3, top: row.top + inset, width: snap.width / 3, height: capH },
        });
      }
    }
  }
  const current = normalize(layout);
  return slots.map((s) => {
    const next = applySlot(layout, dragged, s);
    return { ...s, noop: !next || sameLayout(next, current) };
  });
}

function distance(x: number, y: number, r: Rect): number {
  const dx = Math.max(r.left - x, 0, x - (r.left + r.width));
  const dy = Math.max(r.top - y, 0, y - (r.top + r.height));
  return Math.hypot(dx, dy);
}

/** The slot under the pointer, keeping the current one while it is nearly as close. */
export function chooseSlot(slots: readonly DropSlot[], x: number, y: number, snap: GridSnapshot, currentKey: string | null): DropSlot | null {
  if (slots.length === 0) return null;
  if (x < -OUTSIDE_LIMIT || y < -OUTSIDE_LIMIT || x > snap.width + OUTSIDE_LIMIT || y > snap.height + OUTSIDE_LIMIT) return null;
  const eligible = slots.filter((s) => s.kind === 'row' || (x >= s.capture.left && x <= s.capture.left + s.capture.width));
  let best: DropSlot | null = null;
  let bestD = Infinity;
  for (const s of eligible) {
    const d = distance(x, y, s.capture);
    if (d < bestD) {
      best = s;
      bestD = d;
    }
  }
  const current = eligible.find((s) => s.key === currentKey) ?? null;
  if (!best) return current;
  if (current && distance(x, y, current.capture) <= bestD + HYSTERESIS) return current;
  return best;
}
