// What pages, the shell and other features use of this feature.
export { loadSchedule } from './api/service';
export { clearCache } from './lib/cacheKey';
export { deviceTimeZone, nowMinute, todayKey } from './lib/dates';
export { expand } from './lib/recurrence';
export type { DateKey } from './lib/dates';
export type { Occurrence } from './lib/types';
export type { ScheduleData } from './lib/types';
export { addDays } from './lib/dates';
export { announceScheduleChangedHere } from './lib/store';
export { makeDateKey } from './lib/dates';
export { parseDateKey } from './lib/dates';
export { readCache } from './lib/cache';
export { sendSteps } from './api/service';
export { weekdayIndex } from './lib/dates';
export { writeCache } from './lib/cache';
import * as scheduleMutations from './lib/mutations';
export { scheduleMutations };
