// The website's statistics report, the review button's settings and review moderation in the cloud service.
import type { SupabaseClient } from '@supabase/supabase-js';
import { type FeedbackSettings, type ModerationError, type Submission, moderationError, readFeedbackSettings } from '../lib/reviews';
import { type Period, type StatsReport, parseReport } from '../lib/stats';

export type Result<T, E extends string> = { ok: true; value: T } | { ok: false; code: E; message: string };

/** The report of the last `days` days; a reply of the wrong shape fails like a refused call. */
export async function loadStatsReport(client: SupabaseClient, days: Period): Promise<Result<StatsReport, 'load_failed'>> {
  const { data, error } = await client.rpc('therapist_site_stats_report', { p_days: days });
  if (error) return { ok: false, code: 'load_failed', message: error.message };
  try {
    return { ok: true, value: parseReport(data) };
  } catch (e) {
    return { ok: false, code: 'load_failed', message: e instanceof Error ? e.message : String(e) };
  }
}

export type SettingsPatch = Partial<Pick<FeedbackSettings, 'site_button' | 'site_kinds' | 'notify_site_reviews'>>;

/** Reads the settings (no patch) or sends the changed fields; the reply is the new state. */
export async function feedbackSettings(client: SupabaseClient, patch: SettingsPatch | null): Promise<Result<FeedbackSettings, 'settings_failed' | 'invalid_settings'>> {
  const { data, error } = await client.rpc('client_feedback_site_settings', { p_patch: patch });
  if (error) return { ok: false, code: 'settings_failed', message: error.message };
  const s = readFeedbackSettings(data);
  return s ? { ok: true, value: s } : { ok: false, code: 'invalid_settings', message: 'unusable settings reply' };
}

const SUBMISSION_FIELDS = 'id, text, signature, status, created_at';
const STATUSES: readonly Submission['status'][] = ['new', 'published', 'declined'];

/** The newest 200 submissions; rows with an unknown status are left out. */
export async function loadSubmissions(client: SupabaseClient): Promise<Result<Submission[], 'load_failed'>> {
  const { data, error } = await client.from('site_review_submissions').select(SUBMISSION_FIELDS).order('created_at', { ascending: false }).limit(200);
  if (error) return { ok: false, code: 'load_failed', message: error.message };
  const rows = (data ?? []) as Record<string, unknown>[];
  return {
    ok: true,
    value: rows
      .filter((r) => STATUSES.includes(r.status as Submission['status']))
      .map((r) => ({
        id: String(r.id),
        text: typeof r.text === 'string' ? r.text : '',
        signature: typeof r.signature === 'string' ? r.signature : '',
        status: r.status as Submission['status'],
        created_at: typeof r.created_at === 'string' ? r.created_at : '',
      })),
  };
}

export interface Moderated {
  status: Submission['status'];
  review: { id: string; text: string; by: string; date: string | null } | null;
}

/** Publishes or declines a submission; "reviews_full" when the site already holds 30 reviews. */
export async function moderateSubmission(client: SupabaseClient, id: string, action: 'publish' | 'decline'): Promise<Result<Moderated, ModerationError>> {
  const { data, error } = await client.rpc('client_feedback_site_review_moderate', { p_id: id, p_action: action });
  if (error) return { ok: false, code: moderationError(error.message), message: error.message };
  const r = (typeof data === 'object' && data !== null ? data : {}) as Record<string, unknown>;
  const status = STATUSES.find((s) => s === r.status);
  if (!status) return { ok: false, code: 'moderate_failed', message: 'unexpected moderation reply' };
  const rv = typeof r.review === 'object' && r.review !== null ? (r.review as Record<string, unknown>) : null;
  const review =
    rv && typeof rv.id === 'string'
      ? { id: rv.id, text: typeof rv.text === 'string' ? rv.text : '', by: typeof rv.by === 'string' ? rv.by : '', date: typeof rv.date === 'string' ? rv.date : null }
      : null;
  return { ok: true, value: { status, review } };
}
