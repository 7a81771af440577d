// The week time grid's geometry: the hour range, item columns, boxes and the drag's snapping.
import type { HourRange } from './settings';

export interface Timed {
  startMin: number;
  durationMin: number;
}

export const DEFAULT_RANGE: HourRange = { startHour: 8, endHour: 20 };
export const MIN_ROW_HEIGHT = 56;
export const MIN_ITEM_HEIGHT = 52;

/** The working hours of the shown working days, widened so that every shown item fits. */
export function hourRange(working: HourRange[], items: Timed[]): HourRange {
  let start = working.length ? Math.min(...working.map((r) => r.startHour)) : DEFAULT_RANGE.startHour;
  let end = working.length ? Math.max(...working.map((r) => r.endHour)) : DEFAULT_RANGE.endHour;
  for (const it of items) {
    if (it.durationMin <= 0) continue;
    start = Math.min(start, Math.floor(it.startMin / 60));
    end = Math.max(end, Math.ceil((it.startMin + it.durationMin) / 60));
  }
  start = Math.min(23, Math.max(0, start));
  end = Math.min(24, Math.max(start + 1, end));
  return { startHour: start, endHour: end };
}

export function rowHeight(gridHeight: number | null, range: HourRange): number {
  if (!gridHeight) return MIN_ROW_HEIGHT;
  return Math.max(MIN_ROW_HEIGHT, (gridHeight - 1) / (range.endHour - range.startHour));
}

export interface Placed<T> {
  item: T;
  column: number;
  columns: number;
}

/** Overlapping items side by side; zero-length items are left out. */
export function layoutColumns<T extends Timed>(items: T[]): Placed<T>[] {
  const sorted = items.filter((i) => i.durationMin > 0).sort((a, b) => a.startMin - b.startMin || a.durationMin - b.durationMin);
  const out: Placed<T>[] = [];
  let group: Placed<T>[] = [];
  let columnEnds: number[] = [];
  let groupEnd = -Infinity;
  const close = () => {
    for (const p of group) p.columns = columnEnds.length;
    out.push(...group);
    group = [];
    columnEnds = [];
  };
  for (const item of sorted) {
    const end = item.startMin + item.durationMin;
    if (item.startMin >= groupEnd) close();
    let column = columnEnds.findIndex((e) => e <= item.startMin);
    if (column < 0) {
      column = columnEnds.length;
      columnEnds.push(end);
    } else columnEnds[column] = end;
    group.push({ item, column, columns: 0 });
    groupEnd = group.length === 1 ? end : Math.max(groupEnd, end);
  }
  close();
  return out;
}

/** Top and height of an item's visible part; null when it lies wholly outside the range. */
export function itemBox(item: Timed, range: HourRange, row: number): { top: number; height: number } | null {
  const from = Math.max(item.startMin, range.startHour * 60);
  const to = Math.min(item.startMin + item.durationMin, range.endHour * 60);
  if (to <= from) return null;
  return { top: (from / 60 - range.startHour) * row + 2, height: Math.max(MIN_ITEM_HEIGHT, ((to - from) / 60) * row - 4) };
}

/** The start a drag points at: rounded to the grid step and kept inside the range. */
export function snapStart(offsetY: number, grabOffset: number, range: HourRange, row: number, step: number, durationMin: number): number {
  const raw = range.startHour * 60 + ((offsetY - grabOffset) / row) * 60;
  const s = Math.max(5, step);
  const snapped = Math.round(raw / s) * s;
  const latest = Math.max(range.startHour * 60, range.endHour * 60 - Math.min(durationMin, (range.endHour - range.startHour) * 60));
  return Math.min(latest, Math.max(range.startHour * 60, snapped));
}

/** The ghost slot's start under the pointer: rounded down to the grid step. */
export function ghostStart(offsetY: number, range: HourRange, row: number, step: number): number {
  const s = Math.max(5, step);
  const raw = range.startHour * 60 + (offsetY / row) * 60;
  return Math.min(range.endHour * 60 - s, Math.max(range.startHour * 60, Math.floor(raw / s) * s));
}

export function overlaps(a: Timed, b: Timed): boolean {
  return a.startMin < b.startMin + b.durationMin && b.startMin < a.startMin + a.durationMin;
}

interface Placeable extends Timed {
  instanceId: string;
  dateKey: string;
}

/** Whether a dragged item would land on another item of the target day (the preview turns red). */
export function dropOverlaps<T extends Placeable>(dayItems: readonly T[], moving: T, startMin: number): boolean {
  const probe = { startMin, durationMin: moving.durationMin };
  return dayItems.some((x) => x.instanceId !== moving.instanceId && x.durationMin > 0 && overlaps(x, probe));
}

/** Whether dropping there reschedules: only onto a changed place that overlaps nothing. */
export function dropMoves<T extends Placeable>(dayItems: readonly T[], moving: T, dateKey: string, startMin: number): boolean {
  if (dateKey === moving.dateKey && startMin === moving.startMin) return false;
  return !dropOverlaps(dayItems, moving, startMin);
}
