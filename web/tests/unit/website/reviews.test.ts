import { describe, expect, it } from 'vitest';
import { normaliseContent } from '@/features/website/lib/document';
import {
  moderationError,
  readFeedbackSettings,
  reviewLists,
  showsReviewsTab,
  withModeratedReview,
  withReviewHidden,
} from '@/features/website/lib/reviews';

const sub = (id: string, status: 'new' | 'published' | 'declined') => ({ id, text: `<b>${id}</b>`, signature: '', status, created_at: '2026-03-01T10:00:00Z' });

describe('review-button settings', () => {
  it.each([
    [{ site_button: true, notify_site_reviews: false, site_kinds: ['site', 'x', 'site'], new_count: 2.7 }, { site_button: true, site_kinds: ['site'], notify_site_reviews: false, link_active: true, new_count: 2 }],
    [{ site_button: false, notify_site_reviews: true, link_active: false }, { site_button: false, site_kinds: [], notify_site_reviews: true, link_active: false, new_count: 0 }],
    [{ site_button: 'yes', notify_site_reviews: true }, null],
    [{ site_button: true }, null],
    [null, null],
  ])('%j reads as %j', (raw, want) => {
    expect(readFeedbackSettings(raw)).toEqual(want);
  });

  it('shows the tab only with the feature on and the button on or submissions present', () => {
    const on = readFeedbackSettings({ site_button: true, notify_site_reviews: false });
    const off = readFeedbackSettings({ site_button: false, notify_site_reviews: false });
    expect([showsReviewsTab(true, on, 0), showsReviewsTab(true, off, 0), showsReviewsTab(true, off, 1), showsReviewsTab(false, on, 5)]).toEqual([true, false, true, false]);
  });
});

describe('moderation', () => {
  it.each([
    ['P0001: reviews_full', 'reviews_full'],
    ['network error', 'moderate_failed'],
  ])('%s → %s', (message, code) => {
    expect(moderationError(message)).toBe(code);
  });

  it('puts a published review on top, or shows it again when already there', () => {
    const v = normaliseContent({ reviews: [{ id: 'r0', text: 'Mine' }, { id: 'sr-2', text: 'Old', hidden: true }] });
    const added = withModeratedReview(v, { id: 'sr-1', text: 'Great', by: 'A.', date: '2026-03' });
    expect(added.reviews.map((r) => [r.id, r.hidden])).toEqual([['sr-1', false], ['r0', false], ['sr-2', true]]);
    expect(added.reviews[0]).toMatchObject({ kind: 'text', text: 'Great', by: 'A.', date: '2026-03' });
    expect(withModeratedReview(v, { id: 'sr-2', text: 'Old', by: '' }).reviews.map((r) => [r.id, r.hidden])).toEqual([['r0', false], ['sr-2', false]]);
    expect(withReviewHidden(v, 'r0', true).reviews[0].hidden).toBe(true);
  });

  it('sorts submissions and reviews into the three lists', () => {
    const v = normaliseContent({ reviews: [{ id: 'sr-p1', text: 'a' }, { id: 'r5', text: 'b' }, { id: 'sr-p2', text: 'c', hidden: true }] });
    const lists = reviewLists([sub('n1', 'new'), sub('p1', 'published'), sub('p2', 'published'), sub('p3', 'published'), sub('d1', 'declined')], v);
    expect(lists.fresh.map((s) => s.id)).toEqual(['n1']);
    expect(lists.published.map((p) => [p.review.id, p.fromSite])).toEqual([['sr-p1', true], ['r5', false]]);
    expect(lists.notPublished.map((x) => (x.kind === 'submission' ? x.submission.id : x.review.id))).toEqual(['p3', 'd1', 'sr-p2']);
  });
});
