// @vitest-environment node
// Reading the client feedback summary.
import { describe, expect, it } from 'vitest';
import { readFeedback } from '@/features/insights/lib/feedback';

const scale = (counts: unknown, mean: unknown) => ({ counts, mean });

describe('client feedback summary', () => {
  it.each([
    [{ state: 'empty' }, { state: 'empty' }],
    [{ state: 'below', total_6m: 4 }, { state: 'below', total6m: 4 }],
    [{ state: 'below', total_6m: 'x' }, { state: 'below', total6m: 0 }],
    [{ state: 'full', scales: [] }, null],
    [{ state: 'other' }, null],
    [null, null],
  ])('%j', (raw, want) => {
    expect(readFeedback(raw)).toEqual(want);
  });

  it('reads a full answer, filling gaps with zeros and dropping malformed entries', () => {
    const got = readFeedback({
      state: 'full', total: 12, prev_total: 7, ended: 2, helps_mean: 4.25,
      scales: [scale([1, 2, 3, 4, 5], 3.7), scale([0, 0, 1], null), scale('x', 'y'), scale([NaN, -1, 2, 2, 2], 4)],
      trend: [{ month: '2026-10', mean: 4.1, n: 3 }, { mean: 2 }],
      helps: [{ id: 'h1', text: 'Listening' }, { id: 'h2' }], hinders: [{ id: 9, text: 'Late starts' }],
      summary: { text: 'Clients value the calm.', locale: 'en' },
    });
    expect(got).toEqual({
      state: 'full', total: 12, prevTotal: 7, ended: 2, helpsMean: 4.25,
      scales: [
        { counts: [1, 2, 3, 4, 5], mean: 3.7 },
        { counts: [0, 0, 1, 0, 0], mean: null },
        { counts: [0, 0, 0, 0, 0], mean: null },
        { counts: [0, 0, 2, 2, 2], mean: 4 },
      ],
      trend: [{ month: '2026-10', mean: 4.1, n: 3 }],
      helps: [{ id: 'h1', text: 'Listening' }],
      hinders: [{ id: '9', text: 'Late starts' }],
      summary: { text: 'Clients value the calm.', locale: 'en' },
    });
  });
});
