// @vitest-environment node
// The partner program summary: what is kept of the service's answer, amounts and the minimum.
import { describe, expect, it } from 'vitest';
import { formatUsd, parseSummary, remainingToMinimum, shownLink } from '@/features/settings/lib/referral';

describe('referral summary', () => {
  it('keeps payouts with a text id and month, and zeroes counts that are not finite', () => {
    const s = parseSummary({
      link: 'https://vantor.test/r/ab12',
      signed_up: 3,
      paid: Number.NaN,
      payout_due_cents: '900',
      payout_method: 'crypto',
      payouts: [{ id: 'p1', month: '2026-10', cents: 12000, seen: true, first: true }, { id: 7, month: '2026-11' }, { id: 'p3', month: '' }, null],
    });
    expect(s).toMatchObject({ signedUp: 3, paid: 0, dueCents: 0, method: null });
    expect(s?.payouts).toEqual([{ id: 'p1', month: '2026-10', cents: 12000, seen: true, first: true }]);
  });

  it.each([[null], [{}], [{ link: '' }], [{ link: 5 }]])('hides the section for %j', (raw) => expect(parseSummary(raw)).toBeNull());

  it.each([
    [9950, 50],
    [10000, null],
    [0, null],
    [1, 9999],
  ])('due %i cents leaves %s to the minimum', (due, left) => expect(remainingToMinimum(due)).toBe(left));

  it.each([
    [10000, 'en', '$100'],
    [50, 'en', '$0.50'],
    [12345, 'en', '$123.45'],
    [10000, 'de', '100 $'],
  ])('%i cents in %s read %s', (cents, locale, want) => expect(formatUsd(cents, locale).replace(/\s/g, ' ')).toBe(want));

  it('shows the link without its scheme', () => {
    expect([shownLink('https://a.io/r/x'), shownLink('http://a.io'), shownLink('a.io')]).toEqual(['a.io/r/x', 'a.io', 'a.io']);
  });
});
