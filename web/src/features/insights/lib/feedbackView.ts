// What the client feedback block draws: scale bars as shares of the answers, and the monthly trend.
import { FEW_ANSWERS, type FeedbackScale, type FeedbackSummary } from './feedback';
import type { PeriodId } from './types';

export const MONTHS_OF: Record<PeriodId, 1 | 3 | 6> = { '1m': 1, '3m': 3, '6m': 6 };

/** Percent widths of answers 1 to 5; all zero when nobody answered. */
export function scaleWidths(scale: FeedbackScale): number[] {
  const sum = scale.counts.reduce((a, b) => a + b, 0);
  return scale.counts.map((c) => (sum > 0 ? (100 * c) / sum : 0));
}

export type TrendBar = { month: string; height: number; few: boolean; mean: number | null; n: number };

/** Bars of the helps mean per month, as a share of 5; a month with under 5 answers is "few". */
export function trendBars(trend: Extract<FeedbackSummary, { state: 'full' }>['trend']): TrendBar[] {
  return trend.map((t) => ({ month: t.month, mean: t.mean, n: t.n, few: t.n < FEW_ANSWERS, height: t.mean === null ? 0 : Math.max(0, Math.min(1, t.mean / 5)) }));
}

/** "below" offers the 6-month view only from a shorter period and when 6 months hold enough answers. */
export function offersSixMonths(summary: FeedbackSummary, period: PeriodId): boolean {
  return summary.state === 'below' && period !== '6m' && summary.total6m >= FEW_ANSWERS;
}
