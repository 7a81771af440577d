// The website's Statistics and Reviews tabs and the review button's settings against the fake
// cloud: the report and its empty and failed states, moderation (markup stays text, a full site
// changes nothing) and settings that restore themselves when a save fails.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { getStrings } from '@/i18n';
import { sectionSwitches } from '@/features/schedule';
import { SiteEditor, normaliseContent } from '@/features/website';
import { feedbackSettings, loadStatsReport, moderateSubmission } from '@/features/website/api/siteStats';
import { StatsTab } from '@/features/website/components/StatsTab';
import { resetFlags } from '@/analytics/flags';
import { registerToastHost, resetToastsForTests, type Toast } from '@/lib/toast';
import { type FakeCloud, serveFakeCloud, signedInClient } from '../helpers';
import { flagsFromCache } from '../activeSession/pageWorld';

const strings = getStrings('en');
const S = strings.site.stats;
const R = strings.clientFeedback.site;

let cloud: FakeCloud;
serveFakeCloud((c) => (cloud = c));

let client: SupabaseClient;
let userId: string;
const toasts: Toast[] = [];
const events: [string, Record<string, unknown> | undefined][] = [];

const MARKUP = '<b>Thank you</b> <img src=x onerror="alert(1)"> for the calm sessions';
const day = (n: number) => new Date(Date.now() - n * 86_400_000).toISOString();

async function control(path: string, body: unknown) {
  await fetch(`${cloud.url}/__fake/${path}`, { method: 'POST', body: JSON.stringify(body), headers: { 'content-type': 'application/json' } });
}
const failRpc = (rpc: string, status: number, body: unknown) => control('fail', { rpc, status, body, times: 1 });
const rpcCalls = (name: string) => cloud.calls.filter((c) => c.kind === 'rpc' && c.name === name);

/** A document with the Reviews block holding `n` text reviews added by the therapist. */
async function storeReviews(n: number) {
  const reviews = Array.from({ length: n }, (_, i) => ({ id: `own-${i}`, kind: 'text', text: `Review ${i}`, by: 'A.' }));
  await client.from('therapist_site_settings').upsert({ therapist_id: userId, settings: { added: ['reviews'], v: { reviews } } }, { onConflict: 'therapist_id' });
}

beforeEach(async () => {
  ({ client, userId } = await signedInClient(cloud, { auth: { storageKey: `stats-${Math.random()}` } }));
  await client.from('therapist_site_settings').delete().eq('therapist_id', userId);
  await client.from('site_feedback_settings').delete().eq('therapist_id', userId);
  await client.from('therapist_profiles').update({ site_section_enabled: true }).eq('id', userId);
  // The seeded submissions, back to their first state.
  await control('seed', {
    email: 'demo@vantor.test',
    table: 'site_review_submissions',
    ownerColumn: 'therapist_id',
    rows: [
      { id: 'sub-3', text: MARKUP, signature: '', status: 'new', created_at: day(1) },
      { id: 'sub-2', text: 'Helped me through a hard winter.', signature: 'Maria', status: 'new', created_at: day(3) },
      { id: 'sub-1', text: 'Not for me.', signature: 'K.', status: 'declined', created_at: day(20) },
    ],
  });
  sectionSwitches.reset();
  resetFlags();
  resetToastsForTests();
  toasts.length = 0;
  events.length = 0;
  registerToastHost({ show: (t) => void toasts.push(t), hide: () => undefined });
  cloud.calls.splice(0);
});
afterEach(async () => {
  cleanup();
  await new Promise((r) => setTimeout(r, 100));
});

describe('the statistics report from the cloud', () => {
  it('reads the seeded report, and turns a refused call and a malformed reply into load_failed', async () => {
    const ok = await loadStatsReport(client, 30);
    if (!ok.ok) throw new Error(ok.message);
    expect(ok.value.days).toHaveLength(30);
    expect(ok.value.days.at(-1)?.day).toBe(ok.value.to);
    expect(ok.value.hasVisits).toBe(true);
    expect(ok.value.total.views).toBe(ok.value.days.reduce((s, d) => s + d.views, 0));

    await failRpc('therapist_site_stats_report', 500, { code: 'XX000', message: 'down' });
    expect(await loadStatsReport(client, 30)).toMatchObject({ ok: false, code: 'load_failed', message: 'down' });
    await failRpc('therapist_site_stats_report', 200, { from: '2026-01-01', to: '2026-01-30' });
    expect(await loadStatsReport(client, 30)).toMatchObject({ ok: false, code: 'load_failed', message: 'site stats: unexpected report shape' });
  });
});

describe('StatsTab', () => {
  const renderStats = () =>
    render(<StatsTab strings={strings} locale="en" client={client} onCopyLink={() => events.push(['copy', undefined])} onOpenSchedule={() => events.push(['schedule', undefined])} onEvent={(n, p) => events.push([n, p])} />);

  it('shows the tiles with their change, a weekly chart for 30 days and a daily one after choosing 7 days', async () => {
    renderStats();
    const views = await screen.findByTestId('stats-tile-views', {}, { timeout: 10_000 });
    const report = await loadStatsReport(client, 30);
    if (!report.ok) throw new Error(report.message);
    expect(views.textContent).toContain(String(report.value.total.views));
    expect(views.textContent).toContain(S.people(report.value.total.visitors));
    expect(within(views).getByTestId('stats-badge-views').getAttribute('title')).toBe(S.comparedDays(30));
    fireEvent.click(views);
    const chart = screen.getByTestId('stats-chart');
    expect(chart.getAttribute('data-unit')).toBe('week');
    // 30 days span five or six calendar weeks.
    expect(within(chart).getAllByTestId('stats-bar').length).toBeGreaterThanOrEqual(5);
    expect(rpcCalls('therapist_site_stats_report').map((c) => c.args.p_days)).toContain(30);

    fireEvent.click(screen.getByRole('tab', { name: S.periods[7] }));
    await waitFor(() => expect(screen.getByTestId('site-stats').getAttribute('data-state')).toBe('ready'));
    // The chart stays open across periods.
    const daily = await screen.findByTestId('stats-chart');
    expect(daily.getAttribute('data-unit')).toBe('day');
    expect(within(daily).getAllByTestId('stats-bar')).toHaveLength(7);
    expect(within(screen.getByTestId('stats-tile-views')).getByTestId('stats-badge-views').getAttribute('title')).toBe(S.comparedWeek);
    expect(events).toContainEqual(['site_stats_period_changed', { days: 7 }]);
  });

  it('without visits shows disabled tiles and the empty state with Copy link', async () => {
    ({ client } = await signedInClient(cloud, { auth: { storageKey: `fresh-${Math.random()}` } }, 'fresh@vantor.test'));
    renderStats();
    const tile = await screen.findByTestId('stats-tile-requests', {}, { timeout: 10_000 });
    expect((tile as HTMLButtonElement).disabled).toBe(true);
    expect(tile.textContent).toContain(S.noData);
    const empty = screen.getByTestId('stats-no-visits');
    expect(empty.textContent).toContain(S.noVisitsTitle);
    fireEvent.click(within(empty).getByRole('button', { name: S.copyLink }));
    expect(events).toContainEqual(['copy', undefined]);
    expect(screen.queryByTestId('stats-audience')).toBeNull();
  });

  it('a failed load keeps the period chips and loads again on Try again', async () => {
    await failRpc('therapist_site_stats_report', 500, { code: 'XX000', message: 'down' });
    renderStats();
    const failed = await screen.findByTestId('stats-failed', {}, { timeout: 10_000 });
    expect(failed.textContent).toContain(S.loadFailed);
    expect(screen.getByRole('tab', { name: S.periods[90] })).toBeTruthy();
    fireEvent.click(within(failed).getByRole('button', { name: S.retry }));
    await screen.findByTestId('stats-funnel', {}, { timeout: 10_000 });
  });
});

describe('moderation in the cloud', () => {
  it('publishing gives the site review "sr-<id>" with its month; declining gives none; an unknown id fails', async () => {
    const published = await moderateSubmission(client, 'sub-2', 'publish');
    expect(published).toEqual({ ok: true, value: { status: 'published', review: { id: 'sr-sub-2', text: 'Helped me through a hard winter.', by: 'Maria', date: day(3).slice(0, 7) } } });
    expect(await moderateSubmission(client, 'sub-3', 'decline')).toEqual({ ok: true, value: { status: 'declined', review: null } });
    expect(await moderateSubmission(client, 'nope', 'publish')).toMatchObject({ ok: false, code: 'moderate_failed' });
  });

  it('refuses to publish a 31st review with reviews_full and leaves the submission new', async () => {
    await storeReviews(30);
    expect(await moderateSubmission(client, 'sub-2', 'publish')).toMatchObject({ ok: false, code: 'reviews_full' });
    const { data } = await client.from('site_review_submissions').select('status').eq('id', 'sub-2').single();
    expect(data).toEqual({ status: 'new' });
  });

  it('settings: a patch changes only the known fields; an unusable reply is invalid_settings', async () => {
    const r = await feedbackSettings(client, { site_button: true, site_kinds: ['anon', 'anon', 'site'] });
    expect(r).toEqual({ ok: true, value: { site_button: true, site_kinds: ['anon', 'site'], notify_site_reviews: true, link_active: true, new_count: 2 } });
    await failRpc('client_feedback_site_settings', 200, { site_button: 'yes', notify_site_reviews: true });
    expect(await feedbackSettings(client, null)).toMatchObject({ ok: false, code: 'invalid_settings' });
  });
});

describe('the Reviews tab in the editor', () => {
  const renderEditor = () => render(<SiteEditor strings={strings} locale="en" client={client} userId={userId} onOpenSection={() => undefined} saveDelayMs={50} />);
  const openReviews = async () => {
    const tab = await screen.findByTestId('site-tab-reviews', {}, { timeout: 10_000 });
    fireEvent.mouseDown(tab, { button: 0 });
    return screen.findByTestId('site-reviews');
  };
  const storedReviews = async () => {
    const { data } = await client.from('therapist_site_settings').select('settings').eq('therapist_id', userId).maybeSingle();
    return normaliseContent((data as { settings?: { v?: unknown } } | null)?.settings?.v).reviews;
  };

  it('exists only with the feature on', async () => {
    renderEditor();
    await screen.findByTestId('site-content', {}, { timeout: 10_000 });
    await new Promise((r) => setTimeout(r, 300));
    expect(screen.queryByTestId('site-tab-reviews')).toBeNull();
    expect(screen.getByTestId('site-tab-stats')).toBeTruthy();
  });

  it('shows an anonymous review holding markup as text, publishes it on top and saves the document', async () => {
    await flagsFromCache({ 'vantor-client-feedback': true });
    await storeReviews(1);
    renderEditor();
    const tab = await openReviews();
    expect(screen.getByTestId('site-tab-reviews').textContent).toContain('2');
    const first = within(tab).getAllByTestId('review-submission')[0];
    expect(first.textContent).toContain(`«${MARKUP}»`);
    expect(first.textContent).toContain(R.anonymous);
    expect(first.querySelector('img, b')).toBeNull();
    fireEvent.click(within(first).getByRole('button', { name: R.publish }));
    await waitFor(() => expect(toasts.map((t) => t.message)).toContain(R.published));
    await waitFor(async () => expect((await storedReviews()).map((r) => r.id)).toEqual(['sr-sub-3', 'own-0']), { timeout: 5000 });
    expect(within(tab).getAllByTestId('review-submission')).toHaveLength(1);
    fireEvent.click(within(tab).getByRole('tab', { name: R.tabPublished(2) }));
    const published = within(tab).getAllByTestId('review-published');
    expect(published[0].textContent).toContain(R.fromSite);
    expect(published[1].textContent).toContain(R.addedByYou);
    // Taking it off hides it in the document, and it shows under Not published.
    fireEvent.click(within(published[0]).getByRole('button', { name: R.takeOff }));
    await waitFor(async () => expect((await storedReviews()).find((r) => r.id === 'sr-sub-3')?.hidden).toBe(true), { timeout: 5000 });
    fireEvent.click(within(tab).getByRole('tab', { name: R.tabNotPublished(2) }));
    expect(within(tab).getAllByTestId('review-published').map((e) => e.getAttribute('data-id'))).toEqual(['sr-sub-3']);
  });

  it('with 30 reviews on the site, Publish shows the full message and changes nothing', async () => {
    await flagsFromCache({ 'vantor-client-feedback': true });
    await storeReviews(30);
    renderEditor();
    const tab = await openReviews();
    cloud.calls.splice(0);
    fireEvent.click(within(within(tab).getAllByTestId('review-submission')[0]).getByRole('button', { name: R.publish }));
    await waitFor(() => expect(toasts.map((t) => t.message)).toContain(R.full));
    await new Promise((r) => setTimeout(r, 300));
    expect(within(tab).getAllByTestId('review-submission')).toHaveLength(2);
    expect(cloud.calls.filter((c) => c.kind === 'table' && c.table === 'therapist_site_settings' && c.method === 'POST')).toHaveLength(0);
  });

  it('review button settings: a change is sent as a patch; a failed save restores the switch', async () => {
    await flagsFromCache({ 'vantor-client-feedback': true });
    await storeReviews(0);
    renderEditor();
    fireEvent.click(await screen.findByRole('button', { name: new RegExp(`^${strings.site.content.blocks.reviews.title}`) }, { timeout: 10_000 }));
    const settings = await screen.findByTestId('review-button-settings');
    expect(within(settings).getByTestId('reviews-waiting').textContent).toContain(R.waiting(2));
    const button = within(settings).getByTestId('review-button-switch');
    expect(button.getAttribute('aria-checked')).toBe('false');
    fireEvent.click(button);
    await waitFor(() => expect(toasts.map((t) => t.message)).toContain(R.saved));
    expect(rpcCalls('client_feedback_site_settings').at(-1)?.args).toEqual({ p_patch: { site_button: true } });
    // Turning the button on offers the kinds a client can leave.
    expect(settings.textContent).toContain(R.kindsTitle);

    await failRpc('client_feedback_site_settings', 500, { code: 'XX000', message: 'down' });
    fireEvent.click(within(settings).getByTestId('review-button-switch'));
    await waitFor(() => expect(toasts.map((t) => t.message)).toContain(R.saveFailed));
    expect(within(settings).getByTestId('review-button-switch').getAttribute('aria-checked')).toBe('true');
  });
});
