// Small rules the insights blocks apply to the aggregates when they draw them.
import type { Bucket, Transitions, WorkFigures } from './aggregate';
import { roundHalfEven } from './round';
import { type ShownCode, type Theme, THEMES } from './types';

/** A change against the previous period, at the figure's own decimals; 0 reads "as before". */
export function change(now: number, before: number, places: number): number {
  return roundHalfEven(now - before, places);
}

export type WorkFigure = keyof Pick<WorkFigures, 'hoursPerWeek' | 'sessions' | 'avgMinutes' | 'clients'>;

/** The dashed mean line: over the complete buckets, or over all when none is complete. */
export function chartMean(buckets: readonly Bucket[], figure: WorkFigure): number {
  const complete = buckets.filter((b) => !b.partial);
  const used = complete.length ? complete : buckets;
  if (used.length === 0) return 0;
  return used.reduce((sum, b) => sum + b[figure], 0) / used.length;
}

/** The value at the top of a bar chart: room above the largest bar. */
export function chartTop(values: readonly number[]): number {
  return 1.15 * Math.max(0, ...values);
}

/** Width in percent of a session's bar in a client's speech card. */
export function speechBarWidth(share: number): number {
  return Math.min(100, share / 0.75);
}

/** "more than before" / "less than before" from 5 points of change on. */
export function beforeNote(delta: number | null): 'more' | 'less' | null {
  if (delta == null) return null;
  return delta >= 5 ? 'more' : delta <= -5 ? 'less' : null;
}

/** "more than usual" / "less than usual" for a client 8 points or more off the overall share. */
export function usualNote(code: ShownCode, clientShare: number, overallShare: number): 'more' | 'less' | null {
  if (code === 'x') return null;
  const d = clientShare - overallShare;
  return d >= 8 ? 'more' : d <= -8 ? 'less' : null;
}

export type GridColumn = 'feeling' | 'thought' | 'details' | 'other';
export type GridRow = { theme: Theme | 'all'; pairs: number; counts: boolean; cells: Record<GridColumn, number> };

/**
 * The transitions grid: "All" and each feeling theme with enough pairs (10, or 5 for one client).
 * With one client, a row of fewer than 20 pairs shows counts instead of shares; "other" is the rest.
 */
export function transitionGrid(t: Transitions, oneClient: boolean): GridRow[] {
  const minPairs = oneClient ? 5 : 10;
  const row = (theme: Theme | 'all'): GridRow => {
    const s = theme === 'all' ? t.all : t.themes[theme];
    const counts = oneClient && s.pairs < 20;
    const pick = (m: 'feeling' | 'thought' | 'details') => (counts ? s.moves[m].count : s.moves[m].share);
    const feeling = pick('feeling');
    const thought = pick('thought');
    const details = pick('details');
    const whole = counts ? s.pairs : 100;
    return { theme, pairs: s.pairs, counts, cells: { feeling, thought, details, other: Math.max(0, whole - feeling - thought - details) } };
  };
  const themes = THEMES.filter((th) => th !== 'other' && t.themes[th].pairs >= minPairs);
  return [row('all'), ...themes.map(row)];
}

/** A cell's tint in percent, from 4 at the smallest value shown to 90 at the largest. */
export function cellTint(value: number, min: number, max: number): number {
  if (max <= min) return 4;
  return 4 + ((value - min) / (max - min)) * 86;
}
