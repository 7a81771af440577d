// The Reviews tab (moderation of what clients leave through the site's review button) and the
// review button's settings shown atop the Reviews block.
import type { SupabaseClient } from '@supabase/supabase-js';
import { useState } from 'react';
import type { Locale, Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { Switch } from '@/ui/Switch';
import { moderateSubmission } from '../api/siteStats';
import type { Review, SiteContent } from '../lib/document';
import { type Submission, reviewLists, withModeratedReview, withReviewHidden } from '../lib/reviews';
import type { SiteFeedback } from './useSiteFeedback';

type Track = (name: string, props?: Record<string, unknown>) => void;

export interface ReviewsTabProps {
  strings: Strings;
  locale: Locale;
  client: SupabaseClient;
  feedback: SiteFeedback;
  content: SiteContent;
  /** Changes the newest content and saves it through the editor. */
  onContent: (change: (v: SiteContent) => SiteContent) => void;
  onEvent: Track;
}

type List = 'new' | 'published' | 'notPublished';

const dayMonth = (locale: Locale, iso: string) => {
  const d = new Date(iso);
  return Number.isNaN(d.getTime()) ? '' : new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long' }).format(d);
};
const monthYear = (locale: Locale, month: string | undefined) =>
  month ? new Intl.DateTimeFormat(locale, { month: 'long', year: 'numeric', timeZone: 'UTC' }).format(new Date(`${month}-01T00:00:00Z`)) : '';

export function ReviewsTab(p: ReviewsTabProps) {
  const R = p.strings.clientFeedback.site;
  const { feedback, content } = p;
  const [list, setList] = useState<List>('new');
  const [busy, setBusy] = useState<string | null>(null);

  if (feedback.submissions.kind === 'loading') return <div className="vt-site-empty" aria-busy="true" data-testid="reviews-loading" />;
  if (feedback.submissions.kind === 'failed') {
    return (
      <div className="vt-site-empty" role="alert" data-testid="reviews-failed">
        <span>{R.loadFailed}</span>
        <Button size="small" onClick={() => void feedback.reloadSubmissions()}>
          {R.retry}
        </Button>
      </div>
    );
  }
  const lists = reviewLists(feedback.submissions.list, content);

  const moderate = async (s: Submission, action: 'publish' | 'decline') => {
    setBusy(s.id);
    const r = await moderateSubmission(p.client, s.id, action);
    setBusy(null);
    if (!r.ok) {
      showToast({ key: 'site-review', color: 'critical', message: r.code === 'reviews_full' ? R.full : R.failed });
      return;
    }
    if (r.value.review) {
      const moderated = r.value.review;
      p.onContent((v) => withModeratedReview(v, moderated));
    }
    feedback.setStatus(s.id, r.value.status);
    showToast({ key: 'site-review', color: 'positive', message: r.value.status === 'published' ? R.published : R.notPublished });
    p.onEvent('site_review_moderated', { action });
  };
  const setHidden = (review: Review, hidden: boolean) => {
    p.onContent((v) => withReviewHidden(v, review.id, hidden));
    showToast({ key: 'site-review', color: 'positive', message: hidden ? R.takenOff : R.published });
    p.onEvent('site_review_moderated', { action: hidden ? 'unpublish' : 'publish' });
  };

  const submission = (s: Submission) => (
    <article key={s.id} className="vt-site-card" data-testid="review-submission" data-id={s.id}>
      <p className="vt-site-review-text">«{s.text}»</p>
      <p className="vt-site-label">
        {s.signature || R.anonymous} · {dayMonth(p.locale, s.created_at)}
      </p>
      {s.status === 'new' ? (
        <div className="vt-site-actions">
          <Button size="small" variant="outline" disabled={busy !== null} onClick={() => void moderate(s, 'decline')}>
            {R.decline}
          </Button>
          <Button size="small" disabled={busy !== null} onClick={() => void moderate(s, 'publish')}>
            {R.publish}
          </Button>
        </div>
      ) : null}
    </article>
  );
  const review = (r: Review, fromSite: boolean) => (
    <article key={r.id} className="vt-site-card" data-testid="review-published" data-id={r.id}>
      <p className="vt-site-review-text">{r.kind === 'text' ? `«${r.text}»` : r.text || r.url || R.kinds[r.kind]}</p>
      <p className="vt-site-label">
        {r.by || R.anonymous} · {fromSite ? R.fromSite : R.addedByYou}
        {r.date ? ` · ${monthYear(p.locale, r.date)}` : ''}
      </p>
      <div className="vt-site-actions">
        {r.hidden ? (
          <Button size="small" onClick={() => setHidden(r, false)}>
            {R.publish}
          </Button>
        ) : (
          <Button size="small" variant="outline" onClick={() => setHidden(r, true)}>
            {R.takeOff}
          </Button>
        )}
      </div>
    </article>
  );

  return (
    <div className="vt-create-stack" data-testid="site-reviews">
      <SegmentedControl
        value={list}
        label={p.strings.site.editor.tabs.reviews}
        onChange={setList}
        options={[
          { value: 'new', label: R.tabNew(lists.fresh.length) },
          { value: 'published', label: R.tabPublished(lists.published.length) },
          { value: 'notPublished', label: R.tabNotPublished(lists.notPublished.length) },
        ]}
      />
      {list === 'new' ? (
        lists.fresh.length === 0 ? (
          <div className="vt-site-empty">
            <strong>{R.emptyNewTitle}</strong>
            <span>{R.emptyNewBody}</span>
          </div>
        ) : (
          <>
            {lists.fresh.map(submission)}
            <p className="vt-site-label">{R.asWritten}</p>
          </>
        )
      ) : null}
      {list === 'published' ? (lists.published.length === 0 ? <p className="vt-site-empty">{R.emptyPublished}</p> : lists.published.map((x) => review(x.review, x.fromSite))) : null}
      {list === 'notPublished'
        ? lists.notPublished.length === 0
          ? <p className="vt-site-empty">{R.emptyNotPublished}</p>
          : lists.notPublished.map((x) => (x.kind === 'submission' ? submission(x.submission) : review(x.review, x.review.id.startsWith('sr-'))))
        : null}
    </div>
  );
}

export interface ReviewButtonSettingsProps {
  strings: Strings;
  feedback: SiteFeedback;
  onOpenReviews: () => void;
  onEvent: Track;
}

/** The review button's settings; a change shows at once and is sent as a patch. */
export function ReviewButtonSettings(p: ReviewButtonSettingsProps) {
  const R = p.strings.clientFeedback.site;
  const s = p.feedback.settings;
  if (!s) return null;
  const send = async (patch: Parameters<SiteFeedback['patch']>[0]) => {
    const ok = await p.feedback.patch(patch);
    showToast({ key: 'site-review-settings', color: ok ? 'positive' : 'critical', message: ok ? R.saved : R.saveFailed });
  };
  const toggleKind = (kind: 'site' | 'anon', on: boolean) =>
    void send({ site_kinds: on ? [...new Set([...s.site_kinds, kind])] : s.site_kinds.filter((k) => k !== kind) });
  return (
    <div className="vt-site-card" data-testid="review-button-settings">
      {p.feedback.newCount > 0 ? (
        <div className="vt-site-banner" data-testid="reviews-waiting">
          <span>{R.waiting(p.feedback.newCount)}</span>
          <Button size="small" onClick={p.onOpenReviews}>
            {R.sioCheck}
          </Button>
        </div>
      ) : null}
      <h3 className="vt-site-card-title">{R.groupTitle}</h3>
      <label className="vt-create-check">
        <Switch
          checked={s.site_button}
          aria-label={R.button}
          data-testid="review-button-switch"
          onCheckedChange={(on) => {
            p.onEvent('site_review_button_toggled', { on });
            void send({ site_button: on });
          }}
        />{' '}
        {R.button}
      </label>
      <p className="vt-site-label">{R.buttonHint}</p>
      {s.site_button ? (
        <>
          <p className="vt-site-label">{R.kindsTitle}</p>
          <label className="vt-create-check">
            <Switch checked={s.site_kinds.includes('site')} aria-label={R.kindSite} onCheckedChange={(on) => toggleKind('site', on)} /> {R.kindSite}
          </label>
          <label className="vt-create-check">
            <Switch checked={s.site_kinds.includes('anon')} aria-label={R.kindAnon} onCheckedChange={(on) => toggleKind('anon', on)} /> {R.kindAnon}
          </label>
          {s.site_kinds.length === 0 ? <p className="vt-site-warn">{R.noKind}</p> : null}
          {s.site_kinds.includes('anon') && !s.link_active ? <p className="vt-site-warn">{R.linkOff}</p> : null}
          <label className="vt-create-check">
            <Switch checked={s.notify_site_reviews} aria-label={R.notify} onCheckedChange={(on) => void send({ notify_site_reviews: on })} /> {R.notify}
          </label>
          <p className="vt-site-label">{R.notifyHint}</p>
        </>
      ) : null}
    </div>
  );
}
