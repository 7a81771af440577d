// What pages, the shell and other features use of this feature.
export { loadSchedule } from './api/service';
export { clearCache } from './lib/cacheKey';
export { deviceTimeZone, nowMinute, todayKey } from './lib/dates';
export { expand } from './lib/recurrence';
