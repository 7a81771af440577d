// The client feedback summary as the service returns it, checked member by member.
export type FeedbackScale = { counts: [number, number, number, number, number]; mean: number | null };
export type FeedbackComment = { id: string; text: string };
export type FeedbackSummary =
  | { state: 'empty' }
  | { state: 'below'; total6m: number }
  | {
      state: 'full';
      total: number;
      prevTotal: number | null;
      ended: number;
      helpsMean: number | null;
      scales: FeedbackScale[];
      trend: Array<{ month: string; mean: number | null; n: number }>;
      helps: FeedbackComment[];
      hinders: FeedbackComment[];
      summary: { text: string; locale: string } | null;
    };

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);
const num = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 0);
const mean = (v: unknown): number | null => (typeof v === 'number' && Number.isFinite(v) ? v : null);
const comments = (v: unknown): FeedbackComment[] =>
  Array.isArray(v) ? v.filter((c): c is Obj => isObj(c) && (typeof c.id === 'string' || typeof c.id === 'number') && typeof c.text === 'string').map((c) => ({ id: String(c.id), text: c.text as string })) : [];

/** Null when the answer cannot be read (a "full" answer needs its four scales). */
export function readFeedback(raw: unknown): FeedbackSummary | null {
  if (!isObj(raw)) return null;
  if (raw.state === 'empty') return { state: 'empty' };
  if (raw.state === 'below') return { state: 'below', total6m: num(raw.total_6m) };
  if (raw.state !== 'full' || !Array.isArray(raw.scales) || raw.scales.length !== 4) return null;
  const scales = raw.scales.map((s): FeedbackScale => {
    const c = isObj(s) && Array.isArray(s.counts) ? s.counts : [];
    return { counts: [0, 1, 2, 3, 4].map((i) => num(c[i])) as FeedbackScale['counts'], mean: isObj(s) ? mean(s.mean) : null };
  });
  const summary = isObj(raw.summary) && typeof raw.summary.text === 'string' ? { text: raw.summary.text, locale: typeof raw.summary.locale === 'string' ? raw.summary.locale : '' } : null;
  return {
    state: 'full',
    total: num(raw.total),
    prevTotal: typeof raw.prev_total === 'number' && Number.isFinite(raw.prev_total) ? raw.prev_total : null,
    ended: num(raw.ended),
    helpsMean: mean(raw.helps_mean),
    scales,
    trend: (Array.isArray(raw.trend) ? raw.trend : [])
      .filter((t): t is Obj => isObj(t) && typeof t.month === 'string')
      .map((t) => ({ month: t.month as string, mean: mean(t.mean), n: num(t.n) })),
    helps: comments(raw.helps),
    hinders: comments(raw.hinders),
    summary,
  };
}

/** A month of the trend with fewer than 5 answers is drawn as "few". */
export const FEW_ANSWERS = 5;
