// The next free time to offer a client whose request is declined.
import { type DateKey, addDays, weekdayIndex } from './dates';
import { type HolidaySet, dayStatus } from './holidays';
import type { ScheduleSettings } from './settings';
import type { Occurrence } from './types';

export interface Slot {
  dateKey: DateKey;
  startMin: number;
}

export interface FreeSlotQuery {
  /** The last suggestion, or the request's own time. */
  from: Slot;
  now: Slot;
  /** The last day clients may book (today plus the booking horizon). */
  lastDay: DateKey;
  durationMin: number;
  settings: ScheduleSettings;
  holidays: HolidaySet | null;
  /** The calendar's items; declined ones do not count. */
  items: Occurrence[];
  /** Times already suggested. */
  taken: Slot[];
}

const after = (a: Slot, b: Slot) => a.dateKey > b.dateKey || (a.dateKey === b.dateKey && a.startMin > b.startMin);

/** Day by day from the starting point: working ranges at grid steps, clear of items and their buffers. */
export function nextFreeSlot(q: FreeSlotQuery): Slot | null {
  const step = Math.max(5, q.settings.gridStepMin);
  const buffer = Math.max(0, q.settings.bufferMin);
  const byDay = new Map<DateKey, Occurrence[]>();
  for (const o of q.items) {
    if (o.status === 'declined') continue;
    byDay.set(o.dateKey, [...(byDay.get(o.dateKey) ?? []), o]);
  }
  for (let day = q.from.dateKey; day <= q.lastDay; day = addDays(day, 1)) {
    if (!dayStatus(day, q.settings, q.holidays).working) continue;
    const ranges = q.settings.days[weekdayIndex(day)]?.ranges ?? [];
    const busy = byDay.get(day) ?? [];
    const sorted = [...ranges].sort((a, b) => a.startHour - b.startHour);
    for (const r of sorted) {
      const first = Math.ceil((r.startHour * 60) / step) * step;
      for (let start = first; start + q.durationMin <= r.endHour * 60; start += step) {
        const slot = { dateKey: day, startMin: start };
        if (day === q.from.dateKey && start <= q.from.startMin) continue;
        if (!after(slot, q.now)) continue;
        if (q.taken.some((t) => t.dateKey === day && t.startMin === start)) continue;
        const end = start + q.durationMin;
        if (busy.some((o) => o.startMin - buffer < end && o.startMin + o.durationMin + buffer > start)) continue;
        return slot;
      }
    }
  }
  return null;
}
