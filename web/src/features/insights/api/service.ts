// Reads and writes of the insights tables and procedures.
import type { SupabaseClient } from '@supabase/supabase-js';
import { dayOf, keyOf } from '../lib/days';
import type { Episode } from '../lib/preview';
import { type FeedbackSummary, readFeedback } from '../lib/feedback';
import { sessionStatsFromRows } from '../lib/rows';
import type { SkillGroup, SkillId, WeekRow } from '../lib/skills';
import type { SessionStat } from '../lib/types';

/** Two 6-month periods back from today. */
const WINDOW_DAYS = 364;
const EPISODE_LIMIT = 500;

type Answer = { error: { message: string; code?: string } | null };

export class InsightsError extends Error {
  constructor(
    readonly code: string,
    message: string,
  ) {
    super(message);
  }
}

function check(r: Answer, code: string): void {
  if (r.error) throw new InsightsError(code, r.error.message || code);
}

import type { Mark } from '../lib/marks';
export type { Mark };

/** The statistics of every session from today minus 364 days on; unreadable rows are left out. */
export async function loadStats(client: SupabaseClient, today: string): Promise<SessionStat[]> {
  const since = keyOf(dayOf(today) - WINDOW_DAYS);
  const r = await client
    .from('session_insights')
    .select('session_id,status,skip_reason,duration_seconds,stats,sessions!inner(client_id,session_date,created_at)')
    .gte('sessions.session_date', since);
  check(r, 'insights_load_failed');
  return sessionStatsFromRows((r.data ?? []) as unknown[]).sessions;
}

export async function loadMarks(client: SupabaseClient): Promise<Mark[]> {
  const r = await client.from('insights_example_marks').select('session_id,example_key');
  check(r, 'insights_load_failed');
  return ((r.data ?? []) as Array<{ session_id?: unknown; example_key?: unknown }>)
    .filter((m) => typeof m.session_id === 'string' && typeof m.example_key === 'string')
    .map((m) => ({ sessionId: m.session_id as string, exampleKey: m.example_key as string }));
}

/** Hides (reject) or shows again an example. */
export async function storeMark(client: SupabaseClient, therapistId: string, mark: Mark, reject: boolean): Promise<void> {
  const r = reject
    ? await client
        .from('insights_example_marks')
        .upsert({ session_id: mark.sessionId, therapist_id: therapistId, example_key: mark.exampleKey }, { onConflict: 'session_id,example_key', ignoreDuplicates: true })
    : await client.from('insights_example_marks').delete().eq('session_id', mark.sessionId).eq('example_key', mark.exampleKey);
  check(r, 'insights_mark_failed');
}

/** Where the skills figures come from: the service, or the preview data. */
export type SkillsSource = {
  methods: () => Promise<string[]>;
  weeks: (skill: SkillId, group: SkillGroup, from: string, to: string) => Promise<WeekRow[]>;
  episodes: (skill: SkillId, from: string, to: string) => Promise<Episode[]>;
  markEpisode: (episode: Episode, reject: boolean) => Promise<void>;
  retry: () => Promise<void>;
};

function text(v: unknown): string {
  return typeof v === 'string' ? v : '';
}

/** One episode row of the service; null without an id or a session. */
export function episodeFromRow(raw: Record<string, unknown>): Episode | null {
  if (typeof raw.id !== 'string' && typeof raw.id !== 'number') return null;
  if (typeof raw.session_id !== 'string') return null;
  const start = Number(raw.t_start);
  return {
    id: String(raw.id),
    sessionId: raw.session_id,
    clientId: typeof raw.client_id === 'string' ? raw.client_id : null,
    date: text(raw.session_date).slice(0, 10),
    start: Number.isFinite(start) && start > 0 ? start : 0,
    criteria: text(raw.criteria),
    clientResponse: text(raw.client_response),
    rationale: text(raw.rationale),
    rejected: raw.rejected === true,
    before: text(raw.before_text),
    you: text(raw.you_text),
    after: text(raw.after_text),
  };
}

export function cloudSkills(client: SupabaseClient, therapistId: string): SkillsSource {
  return {
    async methods() {
      const [m, p] = await Promise.all([
        client.from('user_methodologies').select('methodologies(slug)').eq('user_id', therapistId),
        client.from('therapist_profiles').select('default_method').eq('id', therapistId).maybeSingle(),
      ]);
      check(m, 'insights_skills_failed');
      check(p, 'insights_skills_failed');
      const slugs = new Set<string>();
      for (const row of (m.data ?? []) as Array<{ methodologies?: unknown }>) {
        const list = Array.isArray(row.methodologies) ? row.methodologies : [row.methodologies];
        for (const x of list) if (x && typeof (x as { slug?: unknown }).slug === 'string') slugs.add((x as { slug: string }).slug);
      }
      const def = (p.data as { default_method?: unknown } | null)?.default_method;
      if (typeof def === 'string' && def) slugs.add(def);
      return [...slugs];
    },
    async weeks(skill, group, from, to) {
      const r = await client.rpc('insights_skill_weeks', { p_from: from, p_to: to, p_skill: skill, p_group: group });
      check(r, 'insights_skills_failed');
      return Array.isArray(r.data) ? (r.data as WeekRow[]) : [];
    },
    async episodes(skill, from, to) {
      const r = await client.rpc('insights_skill_episodes', { p_skill: skill, p_from: from, p_to: to, p_limit: EPISODE_LIMIT, p_offset: 0 });
      check(r, 'insights_skills_failed');
      return (Array.isArray(r.data) ? (r.data as Array<Record<string, unknown>>) : []).map(episodeFromRow).filter((e): e is Episode => e != null);
    },
    async markEpisode(episode, reject) {
      const r = reject
        ? await client
            .from('skill_episode_marks')
            .upsert({ episode_id: episode.id, therapist_id: therapistId, criteria: episode.criteria }, { onConflict: 'episode_id', ignoreDuplicates: true })
        : await client.from('skill_episode_marks').delete().eq('episode_id', episode.id);
      check(r, 'insights_mark_failed');
    },
    async retry() {
      check(await client.rpc('insights_skill_retry', {}), 'insights_skills_failed');
    },
  };
}

/** The client feedback summary of the last 1, 3 or 6 months. */
export async function loadFeedback(client: SupabaseClient, months: 1 | 3 | 6): Promise<FeedbackSummary> {
  const r = await client.rpc('client_feedback_summary', { p_months: months });
  check(r, 'insights_feedback_failed');
  const summary = readFeedback(r.data);
  if (!summary) throw new InsightsError('insights_feedback_unreadable', 'insights_feedback_unreadable');
  return summary;
}

/** Hides a feedback comment; false when the service did not hide it. */
export async function hideFeedback(client: SupabaseClient, id: string): Promise<boolean> {
  const r = await client.rpc('client_feedback_hide', { p_id: id });
  check(r, 'insights_feedback_hide_failed');
  return r.data === true;
}
