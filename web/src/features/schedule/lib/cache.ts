// The schedule kept in local storage for the desktop shell, one signed-in user at a time.
import { readJson, removeLocal, writeLocal } from '@/lib/storage';
import { CACHE_KEY } from './cacheKey';
import { type ScheduleSettings, normalizeSettings } from './settings';
import type { ScheduleData } from './types';

export { CACHE_KEY, clearCache } from './cacheKey';
export const PREVIEW_USER = 'dev-preview';

export function readCache(userId: string): { data: ScheduleData; settings: ScheduleSettings } | null {
  const raw = readJson<{ userId?: unknown; data?: Partial<ScheduleData>; settings?: unknown }>(CACHE_KEY);
  if (!raw || typeof raw !== 'object') return null;
  if (raw.userId !== userId || !raw.data || !Array.isArray(raw.data.appointments)) {
    removeLocal(CACHE_KEY);
    return null;
  }
  const d = raw.data;
  return {
    data: {
      appointments: d.appointments ?? [],
      seriesSplits: d.seriesSplits && typeof d.seriesSplits === 'object' ? d.seriesSplits : {},
      instanceOverrides: d.instanceOverrides && typeof d.instanceOverrides === 'object' ? d.instanceOverrides : {},
      instanceHidden: Array.isArray(d.instanceHidden) ? d.instanceHidden : [],
      hiddenSeriesIds: Array.isArray(d.hiddenSeriesIds) ? d.hiddenSeriesIds : [],
    },
    settings: normalizeSettings(raw.settings),
  };
}

export function writeCache(userId: string, data: ScheduleData, settings: ScheduleSettings): void {
  writeLocal(CACHE_KEY, JSON.stringify({ userId, data, settings }));
}
