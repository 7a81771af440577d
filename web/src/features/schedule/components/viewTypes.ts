// What every calendar view receives from the page.
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import type { DateKey } from '../lib/dates';
import type { HolidaySet } from '../lib/holidays';
import type { ScheduleSettings } from '../lib/settings';
import type { Occurrence } from '../lib/types';

export interface PageClient {
  id: string;
  name: string;
  avatarUrl: string | null;
}

export interface ViewActions {
  select: (o: Occurrence, anchor: HTMLElement) => void;
  createAt: (dateKey: DateKey, startMin: number) => void;
  confirm: (o: Occurrence) => void;
  decline: (o: Occurrence) => void;
  edit: (o: Occurrence) => void;
  cancel: (o: Occurrence) => void;
  rebook: (o: Occurrence) => void;
  openItem: (o: Occurrence) => void;
  openPast: ((o: Occurrence) => void) | null;
  start: ((o: Occurrence) => void) | null;
  join: (o: Occurrence) => void;
  move: (o: Occurrence, dateKey: DateKey, startMin: number) => void;
  showDay: (dateKey: DateKey) => void;
}

export interface ViewProps {
  S: ScheduleStrings;
  locale: string;
  today: DateKey;
  nowMin: number;
  hidden: boolean;
  dark: boolean;
  narrow: boolean;
  settings: ScheduleSettings;
  holidays: HolidaySet | null;
  byDate: Map<DateKey, Occurrence[]>;
  clients: Map<string, PageClient>;
  actions: ViewActions;
  /** The calendar has items somewhere (for the empty-period cards). */
  hasAnyItems: boolean;
}

/** An item is over once its end has passed. */
export function isOver(o: Occurrence, today: DateKey, nowMin: number): boolean {
  return o.dateKey < today || (o.dateKey === today && o.startMin + o.durationMin <= nowMin);
}
