import type { RepeatRule, ScheduleData, Series } from '@/features/schedule/lib/types';

export function series(over: Partial<Series> = {}): Series {
  return {
    id: over.id ?? 's1',
    kind: 'appointment',
    clientId: 'c1',
    clientName: 'Anna',
    dateKey: '2026-01-05',
    startMin: 540,
    durationMin: 50,
    status: 'confirmed',
    mode: 'online',
    location: null,
    videoLink: null,
    price: null,
    recurrence: null,
    timeZone: 'UTC',
    sessionId: null,
    createdAtMs: Date.UTC(2026, 0, 1),
    ...over,
  };
}

export function rule(over: Partial<RepeatRule> = {}): RepeatRule {
  return { kind: 'weekly', every: 1, unit: 'week', weekdays: [], end: 'never', untilDateKey: null, ...over };
}

export function data(over: Partial<ScheduleData> = {}): ScheduleData {
  return { appointments: [], seriesSplits: {}, instanceOverrides: {}, instanceHidden: [], hiddenSeriesIds: [], ...over };
}

/** Small deterministic generator for property tests. */
export function prng(seed: number) {
  let s = seed >>> 0 || 1;
  const next = () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return s / 0x1_0000_0000;
  };
  return {
    next,
    int: (lo: number, hi: number) => lo + Math.floor(next() * (hi - lo + 1)),
    pick: <T>(xs: readonly T[]): T => xs[Math.floor(next() * xs.length)],
    chance: (p: number) => next() < p,
  };
}
