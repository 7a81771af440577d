// Public holidays of the device's region (the holiday data loads on first use), working days and
// the days a week view shows.
import { type DateKey, addDays, isDateKey, parseDateKey, regionOf, weekdayIndex } from './dates';
import type { ScheduleSettings } from './settings';
import type { Occurrence } from './types';

type HolidayLoader = (region: string, year: number) => Promise<DateKey[]>;

const defaultLoader: HolidayLoader = async (region, year) => {
  const { default: Holidays } = await import('date-holidays');
  const h = new Holidays(region);
  const list = h.getHolidays(year) || [];
  return list.filter((x) => x.type === 'public').map((x) => String(x.date).slice(0, 10)).filter(isDateKey);
};

/** Region from the system locale: its region, else the second part of the tag. */
export function holidayRegion(systemLocale: string | null): string | null {
  return regionOf(systemLocale);
}

export class HolidaySet {
  private readonly dates = new Set<DateKey>();
  private readonly years = new Set<number>();
  private chain: Promise<void> = Promise.resolve();
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly region: string | null,
    private readonly loader: HolidayLoader = defaultLoader,
  ) {}

  has(key: DateKey): boolean {
    return this.dates.has(key);
  }

  onLoaded(l: () => void): () => void {
    this.listeners.add(l);
    return () => this.listeners.delete(l);
  }

  /** Loads each year once, one load after another; failures leave the year empty. */
  ensureYears(years: number[]): Promise<void> {
    for (const y of years) {
      if (this.years.has(y)) continue;
      this.years.add(y);
      this.chain = this.chain.then(async () => {
        if (!this.region) return;
        try {
          for (const d of await this.loader(this.region, y)) this.dates.add(d);
        } catch {
          /* no holidays for this region */
        }
        for (const l of [...this.listeners]) l();
      });
    }
    return this.chain;
  }

  /** The displayed year and the next. */
  ensureAround(key: DateKey): Promise<void> {
    const y = parseDateKey(key)?.y;
    return y ? this.ensureYears([y, y + 1]) : this.chain;
  }
}

export interface DayStatus {
  working: boolean;
  /** The time-off label when the day is off for that reason ("" when it has none). */
  timeOffLabel: string | null;
}

export function dayStatus(key: DateKey, settings: ScheduleSettings, holidays: HolidaySet | null): DayStatus {
  const off = settings.timeOff.find((t) => t && t.fromDateKey <= key && key <= t.toDateKey);
  if (off) return { working: false, timeOffLabel: typeof off.label === 'string' ? off.label : '' };
  if (settings.blockHolidays && holidays?.has(key)) return { working: false, timeOffLabel: null };
  const day = settings.days[weekdayIndex(key)];
  return { working: !!day?.on, timeOffLabel: null };
}

/** The week's seven dates trimmed to the first and last that is working or holds something. */
export function visibleWeekDays(weekStart: DateKey, settings: ScheduleSettings, holidays: HolidaySet | null, items: Occurrence[]): DateKey[] {
  const days = Array.from({ length: 7 }, (_, i) => addDays(weekStart, i));
  const busy = new Set(items.map((o) => o.dateKey));
  const keep = (k: DateKey) => dayStatus(k, settings, holidays).working || busy.has(k);
  const first = days.findIndex(keep);
  if (first < 0) return days;
  let last = 6;
  while (!keep(days[last])) last -= 1;
  return days.slice(first, last + 1);
}
