// The client feedback block over an in-memory source: the three states, hiding a comment, a failed read.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { toastHistory } from '@/lib/toast';
import { FeedbackBlock, type FeedbackSource } from '@/features/insights/components/FeedbackBlock';
import type { FeedbackSummary } from '@/features/insights/lib/feedback';
import { offersSixMonths, scaleWidths, trendBars } from '@/features/insights/lib/feedbackView';

const strings = getStrings('en');
const F = strings.insights.feedback;
const plain = (s: string | null | undefined) => (s ?? '').replace(/[\s\u2060]+/g, ' ');
afterEach(cleanup);

const FULL: FeedbackSummary = {
  state: 'full',
  total: 12,
  prevTotal: 9,
  ended: 3,
  helpsMean: 4.25,
  scales: [
    { counts: [0, 0, 2, 4, 6], mean: 4.3 },
    { counts: [1, 1, 2, 4, 4], mean: 3.8 },
    { counts: [0, 0, 0, 0, 0], mean: null },
    { counts: [0, 0, 0, 6, 6], mean: 4.5 },
  ],
  trend: [
    { month: '2026-10', mean: 4, n: 3 },
    { month: '2026-11', mean: 4.5, n: 9 },
  ],
  helps: [{ id: 'h1', text: 'Feeling heard.' }],
  hinders: [{ id: 'x1', text: 'Sessions start late.' }],
  summary: null,
};

function show(summary: FeedbackSummary | Error, over: Partial<FeedbackSource> = {}, period: '1m' | '3m' | '6m' = '1m') {
  const source: FeedbackSource = {
    load: vi.fn(async () => {
      if (summary instanceof Error) throw summary;
      return summary;
    }),
    hide: vi.fn(async () => true),
    ...over,
  };
  const onPeriod = vi.fn();
  const onOpenLink = vi.fn();
  render(<FeedbackBlock strings={strings} locale="en" period={period} source={source} onPeriod={onPeriod} onOpenLink={onOpenLink} />);
  return { source, onPeriod, onOpenLink };
}

describe('feedback view rules', () => {
  it('scale widths are shares of the answers, all zero without answers', () => {
    expect(scaleWidths({ counts: [0, 0, 2, 4, 6], mean: 4.3 }).map((w) => Math.round(w * 10) / 10)).toEqual([0, 0, 16.7, 33.3, 50]);
    expect(scaleWidths({ counts: [0, 0, 0, 0, 0], mean: null })).toEqual([0, 0, 0, 0, 0]);
  });

  it('a month under 5 answers is drawn as few; heights are the mean out of 5', () => {
    expect(trendBars([{ month: '2026-10', mean: 4, n: 4 }, { month: '2026-11', mean: null, n: 5 }])).toEqual([
      { month: '2026-10', mean: 4, n: 4, few: true, height: 0.8 },
      { month: '2026-11', mean: null, n: 5, few: false, height: 0 },
    ]);
  });

  it.each([
    [{ state: 'below', total6m: 5 }, '1m', true],
    [{ state: 'below', total6m: 4 }, '3m', false],
    [{ state: 'below', total6m: 9 }, '6m', false],
    [{ state: 'empty' }, '1m', false],
  ] as const)('%j in %s offers 6 months: %s', (s, period, want) => {
    expect(offersSixMonths(s as FeedbackSummary, period)).toBe(want);
  });
});

describe('feedback block', () => {
  it('shows the answers with their change, the helps mean and the finished courses', async () => {
    show(FULL);
    const answers = await screen.findByTestId('insights-feedback-answers');
    expect(answers.textContent).toContain('12');
    expect(answers.textContent).toContain('+3');
    const block = plain(screen.getByTestId('insights-feedback').textContent);
    // The mean rounds half to even like every insights figure: 4.25 shows 4.2.
    expect(block).toContain('4.2 of 5');
    expect(block).toContain('3 of 12');
    expect(screen.getAllByTestId('insights-feedback-scale')).toHaveLength(4);
  });

  it('hides a comment the service hid, and keeps it with a message when hiding fails', async () => {
    const hide = vi.fn().mockResolvedValueOnce(false).mockResolvedValueOnce(true);
    show(FULL, { hide });
    const hinders = await screen.findByTestId('insights-feedback-hinders');
    await act(async () => fireEvent.click(within(hinders).getByRole('button', { name: F.hide })));
    expect(hide).toHaveBeenCalledWith('x1');
    expect(screen.getByText('Sessions start late.')).toBeTruthy();
    expect(toastHistory().some((t) => t.message === F.hideFailed)).toBe(true);
    await act(async () => fireEvent.click(within(hinders).getByRole('button', { name: F.hide })));
    expect(screen.queryByText('Sessions start late.')).toBeNull();
    expect(screen.getByText('Feeling heard.')).toBeTruthy();
  });

  it('"below" offers the link and the 6-month view', async () => {
    const { onPeriod, onOpenLink } = show({ state: 'below', total6m: 7 });
    fireEvent.click(await screen.findByRole('button', { name: F.share }));
    fireEvent.click(screen.getByTestId('insights-feedback-six'));
    expect(onOpenLink).toHaveBeenCalledTimes(1);
    expect(onPeriod).toHaveBeenCalledWith('6m');
  });

  it('a failed read offers a retry that reads again', async () => {
    const load = vi.fn().mockRejectedValueOnce(new Error('down')).mockResolvedValueOnce({ state: 'empty' });
    show(FULL, { load });
    fireEvent.click(await screen.findByRole('button', { name: F.retry }));
    expect(await screen.findByTestId('insights-feedback-empty')).toBeTruthy();
    expect(load).toHaveBeenCalledTimes(2);
  });
});
