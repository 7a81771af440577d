// Checks of the scheduling settings dialog: a day's ranges, time off, the booking e-mail and office.
import type { DaySetting, HourRange, ScheduleSettings, TimeOff } from './settings';

export function dayInvalid(day: DaySetting): boolean {
  if (!day.on) return false;
  if (day.ranges.length === 0) return true;
  if (day.ranges.some((r) => r.endHour <= r.startHour)) return true;
  const sorted = [...day.ranges].sort((a, b) => a.startHour - b.startHour);
  return sorted.some((r, i) => i > 0 && r.startHour < sorted[i - 1].endHour);
}

export const timeOffInvalid = (t: TimeOff) => t.toDateKey < t.fromDateKey;

export const emailValid = (s: string) => /^\S+@\S+\.\S+$/u.test(s);

export const OFFICE_MAX = 300;

export interface SettingsErrors {
  days: boolean[];
  timeOff: boolean[];
  email: boolean;
  office: boolean;
}

export function settingsErrors(s: ScheduleSettings): SettingsErrors {
  const needsOffice = s.acceptingRequests && s.sessionFormats !== 'online';
  const office = s.officeAddress.trim();
  return {
    days: s.days.map(dayInvalid),
    timeOff: s.timeOff.map(timeOffInvalid),
    email: s.acceptingRequests && s.clientContactEmail.trim() !== '' && !emailValid(s.clientContactEmail.trim()),
    office: needsOffice && (office === '' || office.length > OFFICE_MAX),
  };
}

export function hasErrors(e: SettingsErrors): boolean {
  return e.days.some(Boolean) || e.timeOff.some(Boolean) || e.email || e.office;
}

/** A new range one hour after the last one, three hours long; 9-12 for the first. */
export function nextRange(ranges: HourRange[]): HourRange {
  if (ranges.length === 0) return { startHour: 9, endHour: 12 };
  const last = Math.max(...ranges.map((r) => r.endHour));
  const startHour = Math.min(23, last + 1);
  return { startHour, endHour: Math.min(24, startHour + 3) };
}
