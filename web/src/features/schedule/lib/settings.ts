// Schedule settings with their defaults; anything read from the service or the cache is normalised.
import type { DateKey } from './dates';

export interface HourRange {
  startHour: number;
  endHour: number;
}
export interface DaySetting {
  on: boolean;
  ranges: HourRange[];
}
export interface TimeOff {
  fromDateKey: DateKey;
  toDateKey: DateKey;
  label: string;
}
export type SessionFormats = 'online' | 'office' | 'both';

export interface ScheduleSettings {
  days: DaySetting[];
  blockHolidays: boolean;
  timeOff: TimeOff[];
  sessionDurationMin: number;
  bufferMin: number;
  gridStepMin: number;
  horizonDays: number;
  leadTimeHours: number;
  maxPerDay: number;
  maxPerWeek: number;
  cancellationNoticeHours: number;
  rescheduleNoticeHours: number;
  acceptingRequests: boolean;
  clientContactEmail: string;
  responseHours: number;
  sessionFormats: SessionFormats;
  officeAddress: string;
}

const workday = (): DaySetting => ({ on: true, ranges: [{ startHour: 9, endHour: 13 }, { startHour: 14, endHour: 18 }] });
const weekend = (): DaySetting => ({ on: false, ranges: [{ startHour: 10, endHour: 14 }] });

export function defaultSettings(): ScheduleSettings {
  return {
    days: [workday(), workday(), workday(), workday(), workday(), weekend(), weekend()],
    blockHolidays: true,
    timeOff: [],
    sessionDurationMin: 60,
    bufferMin: 15,
    gridStepMin: 30,
    horizonDays: 30,
    leadTimeHours: 2,
    maxPerDay: 6,
    maxPerWeek: 25,
    cancellationNoticeHours: 24,
    rescheduleNoticeHours: 12,
    acceptingRequests: false,
    clientContactEmail: '',
    responseHours: 0,
    sessionFormats: 'online',
    officeAddress: '',
  };
}

const FORMATS = new Set(['online', 'office', 'both']);

/** Unknown or missing fields take the default; lists and texts are kept only in their own shape. */
export function normalizeSettings(raw: unknown): ScheduleSettings {
  const d = defaultSettings();
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return d;
  const r = raw as Record<string, unknown>;
  const out: Record<string, unknown> = { ...d };
  for (const k of Object.keys(d) as (keyof ScheduleSettings)[]) {
    const v = r[k];
    if (v === undefined || v === null) continue;
    switch (k) {
      case 'days':
        if (Array.isArray(v) && v.length === 7) out.days = v;
        break;
      case 'timeOff':
        if (Array.isArray(v)) out.timeOff = v;
        break;
      case 'clientContactEmail':
      case 'officeAddress':
        if (typeof v === 'string') out[k] = v;
        break;
      case 'sessionFormats':
        if (typeof v === 'string' && FORMATS.has(v)) out[k] = v;
        break;
      default:
        if (typeof v === typeof d[k]) out[k] = v;
    }
  }
  return out as unknown as ScheduleSettings;
}
