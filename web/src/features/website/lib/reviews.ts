// Reviews that clients leave through the site's review button: settings, moderation and the tab's lists.
import type { Review, SiteContent } from './document';
import { normaliseContent } from './document';

export interface FeedbackSettings {
  site_button: boolean;
  site_kinds: ('site' | 'anon')[];
  notify_site_reviews: boolean;
  link_active: boolean;
  new_count: number;
}

/** The settings reply, or null when it is unusable ("invalid_settings"). */
export function readFeedbackSettings(raw: unknown): FeedbackSettings | null {
  if (typeof raw !== 'object' || raw === null) return null;
  const r = raw as Record<string, unknown>;
  if (typeof r.site_button !== 'boolean' || typeof r.notify_site_reviews !== 'boolean') return null;
  const kinds = Array.isArray(r.site_kinds) ? r.site_kinds.filter((k): k is 'site' | 'anon' => k === 'site' || k === 'anon') : [];
  return {
    site_button: r.site_button,
    site_kinds: [...new Set(kinds)],
    notify_site_reviews: r.notify_site_reviews,
    link_active: typeof r.link_active === 'boolean' ? r.link_active : true,
    new_count: typeof r.new_count === 'number' && Number.isFinite(r.new_count) ? Math.max(0, Math.floor(r.new_count)) : 0,
  };
}

export interface Submission {
  id: string;
  text: string;
  signature: string;
  status: 'new' | 'published' | 'declined';
  created_at: string;
}

export const siteReviewId = (submissionId: string) => `sr-${submissionId}`;
export const isFromSite = (r: Review) => r.id.startsWith('sr-');

export type ModerationError = 'reviews_full' | 'moderate_failed';
/** The error code of a failed moderation call. */
export const moderationError = (message: string): ModerationError => (message.includes('reviews_full') ? 'reviews_full' : 'moderate_failed');

/** The document's reviews after a moderation returned `review`: put on top, or shown again when already there. */
export function withModeratedReview(v: SiteContent, review: { id: string; text: string; by: string; date?: string | null }): SiteContent {
  const existing = v.reviews.find((r) => r.id === review.id);
  if (existing) return { ...v, reviews: v.reviews.map((r) => (r.id === review.id ? { ...r, hidden: false } : r)) };
  const added = normaliseContent({ reviews: [{ id: review.id, kind: 'text', text: review.text, by: review.by, date: review.date ?? undefined }] }).reviews;
  return { ...v, reviews: [...added, ...v.reviews] };
}

/** The document's review shown or hidden. */
export const withReviewHidden = (v: SiteContent, id: string, hidden: boolean): SiteContent => ({
  ...v,
  reviews: v.reviews.map((r) => (r.id === id ? { ...r, hidden } : r)),
});

export interface ReviewLists {
  fresh: Submission[];
  published: { review: Review; fromSite: boolean }[];
  /** Submissions no longer new whose review is not in the document, then the hidden reviews. */
  notPublished: ({ kind: 'submission'; submission: Submission } | { kind: 'review'; review: Review })[];
}

export function reviewLists(submissions: readonly Submission[], v: SiteContent): ReviewLists {
  const inDoc = new Set(v.reviews.map((r) => r.id));
  return {
    fresh: submissions.filter((s) => s.status === 'new'),
    published: v.reviews.filter((r) => !r.hidden).map((review) => ({ review, fromSite: isFromSite(review) })),
    notPublished: [
      ...submissions.filter((s) => s.status !== 'new' && !inDoc.has(siteReviewId(s.id))).map((submission) => ({ kind: 'submission' as const, submission })),
      ...v.reviews.filter((r) => r.hidden).map((review) => ({ kind: 'review' as const, review })),
    ],
  };
}

/** Whether the Reviews tab exists. */
export const showsReviewsTab = (featureOn: boolean, s: FeedbackSettings | null, submissions: number) =>
  featureOn && ((s?.site_button ?? false) || submissions > 0);
