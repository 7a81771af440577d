// The wait tour: while a recording is processed the assistant introduces one feature (the client
// recap, the schedule, the gift), and afterwards the schedule or Insights once they fit.

export type WaitFeature = 'recap' | 'schedule' | 'gift' | 'insights';
const FEATURES: WaitFeature[] = ['recap', 'schedule', 'gift', 'insights'];
export const INTRO_DELAY_MS = 900;
export const OUTSIDE_EVERY_MS = 60_000;
export const COUNTS_EVERY_MS = 30 * 60_000;
export const INSIGHTS_AT = 5;
const LATEST_START = 23 * 60 + 30;

export const waitTourKey = (userId: string) => `vantor:vaxo-wait-tour:${userId}`;

/** The features already introduced; anything unreadable counts as none. */
export function parseWaitTour(raw: string | null): WaitFeature[] {
  try {
    const doc: unknown = raw ? JSON.parse(raw) : [];
    return Array.isArray(doc) ? FEATURES.filter((f) => doc.includes(f)) : [];
  } catch {
    return [];
  }
}

export interface TourFacts {
  introduced: readonly WaitFeature[];
  scheduleOn: boolean;
  /** Schedule settings saved or an appointment made. */
  hasSchedule: boolean;
  siteAvailable: boolean;
}

/** What to introduce while the nth non-example session is processed. */
export function processingFeature(nth: number, f: TourFacts): WaitFeature | null {
  if (nth < 1 || nth > 3) return null;
  const open: [WaitFeature, boolean][] = [
    ['recap', true],
    ['schedule', nth >= 2 && f.scheduleOn && !f.hasSchedule],
    ['gift', nth >= 3 && f.siteAvailable],
  ];
  return open.find(([name, fits]) => fits && !f.introduced.includes(name))?.[0] ?? null;
}

/** The card shown outside processing, from the number of finished sessions. */
export function outsideFeature(finished: number, f: TourFacts & { insightsOn: boolean }): WaitFeature | null {
  if ((finished === 2 || finished === 3) && f.scheduleOn && !f.hasSchedule && !f.introduced.includes('schedule')) return 'schedule';
  if (finished === INSIGHTS_AT && f.insightsOn && !f.introduced.includes('insights')) return 'insights';
  return null;
}

/** A day as "YYYY-MM-DD" plus whole days, through UTC so no zone shifts it. */
function addDays(dateKey: string, days: number): string {
  const [y, m, d] = dateKey.split('-').map(Number);
  return new Date(Date.UTC(y, m - 1, d + days)).toISOString().slice(0, 10);
}

/**
 * The next session one week on: the same weekday, the session's start rounded to 30 minutes (at
 * most 23:30), moved on by weeks until it falls after today.
 */
export function planNext(session: { dateKey: string; startMin: number }, todayKey: string): { dateKey: string; startMin: number } {
  const startMin = Math.min(Math.round(session.startMin / 30) * 30, LATEST_START);
  let dateKey = addDays(session.dateKey, 7);
  while (dateKey <= todayKey) dateKey = addDays(dateKey, 7);
  return { dateKey, startMin };
}
