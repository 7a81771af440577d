// The fixed skill catalogue, which skills are switched on, and the weekly figures of a skill.
import { dayOf, keyOf, mondayOf } from './days';

export const SKILL_GROUPS = ['common', 'cbt', 'gestalt'] as const;
export type SkillGroup = (typeof SKILL_GROUPS)[number];

export const SKILLS = [
  { id: 'understanding', group: 'common' },
  { id: 'reflection', group: 'common' },
  { id: 'feedback', group: 'common' },
  { id: 'direction', group: 'common' },
  { id: 'rupture', group: 'common' },
  { id: 'focus', group: 'cbt' },
  { id: 'thoughts', group: 'cbt' },
  { id: 'linking', group: 'cbt' },
  { id: 'homework', group: 'cbt' },
  { id: 'bexperiment', group: 'cbt' },
  { id: 'herenow', group: 'gestalt' },
  { id: 'body', group: 'gestalt' },
  { id: 'feelings', group: 'gestalt' },
  { id: 'contact', group: 'gestalt' },
  { id: 'experiment', group: 'gestalt' },
] as const satisfies ReadonlyArray<{ id: string; group: SkillGroup }>;
export type SkillId = (typeof SKILLS)[number]['id'];

const MIN_SESSIONS: Partial<Record<SkillId, number>> = { rupture: 5 };

export function isSkillId(value: unknown): value is SkillId {
  return typeof value === 'string' && SKILLS.some((s) => s.id === value);
}

export function skillGroup(id: SkillId): SkillGroup {
  return SKILLS.find((s) => s.id === id)?.group ?? 'common';
}

/** The skills a switch value turns on, in catalogue order. */
export function skillsFromSwitch(value: unknown): SkillId[] {
  if (value === true) return ['understanding'];
  if (typeof value !== 'string') return [];
  const v = value.trim().toLowerCase();
  if (v === 'all') return SKILLS.map((s) => s.id);
  if (v === 'true' || v === 'on') return ['understanding'];
  if (v === 'false' || v === 'off' || v === 'control') return [];
  const named = new Set(v.split('-').map((p) => p.trim()));
  return SKILLS.filter((s) => named.has(s.id)).map((s) => s.id);
}

export function minimumSessions(id: SkillId): number {
  return MIN_SESSIONS[id] ?? 0;
}

export function skillsWithMinimumMet(ids: readonly SkillId[], sessions: Readonly<Partial<Record<SkillId, number>>>): SkillId[] {
  return ids.filter((id) => (sessions[id] ?? 0) >= minimumSessions(id));
}

/** The groups to show: common always, the method groups the therapist practises; empty ones dropped. */
export function skillGroupsFor(methodSlugs: readonly string[], visible: readonly SkillId[]): Array<{ group: SkillGroup; skills: SkillId[] }> {
  const groups = SKILL_GROUPS.filter((g) => g === 'common' || methodSlugs.includes(g));
  return groups
    .map((group) => ({ group, skills: SKILLS.filter((s) => s.group === group && visible.includes(s.id)).map((s) => s.id) }))
    .filter((g) => g.skills.length > 0);
}

export type WeekCounts = {
  found: number;
  analyzed: number;
  analyzing: number;
  error: number;
  insufficient: number;
  na: number;
  errorFinal: number;
  marked: number;
};
export type WeekRecord = WeekCounts & { weekStart: string; from: string; to: string; partial: boolean };
/** A row of the service's weekly figures. */
export type WeekRow = {
  week_start: string;
  found: number;
  analyzed: number;
  analyzing: number;
  error: number;
  insufficient: number;
  na: number;
  error_final: number;
  marked: number;
};

const ZERO: WeekCounts = { found: 0, analyzed: 0, analyzing: 0, error: 0, insufficient: 0, na: 0, errorFinal: 0, marked: 0 };

function count(v: unknown): number {
  return typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 0;
}

/** One record per Monday-based week touching [from, to], clipped to it; zeros where no row came. */
export function weeksOfPeriod(from: string, to: string, rows: readonly WeekRow[]): WeekRecord[] {
  const first = dayOf(from);
  const last = dayOf(to);
  if (Number.isNaN(first) || Number.isNaN(last) || first > last) return [];
  const byWeek = new Map(rows.map((r) => [r.week_start, r]));
  const out: WeekRecord[] = [];
  for (let monday = mondayOf(first); monday <= last; monday += 7) {
    const weekStart = keyOf(monday);
    const r = byWeek.get(weekStart);
    const counts: WeekCounts = r
      ? {
          found: count(r.found),
          analyzed: count(r.analyzed),
          analyzing: count(r.analyzing),
          error: count(r.error),
          insufficient: count(r.insufficient),
          na: count(r.na),
          errorFinal: count(r.error_final),
          marked: count(r.marked),
        }
      : { ...ZERO };
    const start = Math.max(monday, first);
    const end = Math.min(monday + 6, last);
    out.push({ weekStart, from: keyOf(start), to: keyOf(end), partial: start !== monday || end !== monday + 6, ...counts });
  }
  return out;
}

export function totalsOf(weeks: readonly WeekCounts[]): WeekCounts {
  const t = { ...ZERO };
  for (const w of weeks) for (const k of Object.keys(t) as Array<keyof WeekCounts>) t[k] += w[k];
  return t;
}

export type SkillStatus = null | { kind: 'none'; analyzed: number } | { kind: 'analyzing' } | { kind: 'insufficient' } | { kind: 'na' };

/** Null means the chart shows; otherwise why it does not. */
export function statusOfTotals(t: WeekCounts, group: SkillGroup): SkillStatus {
  if (t.analyzed + t.analyzing + t.insufficient + t.error === 0) return group === 'common' ? { kind: 'insufficient' } : { kind: 'na' };
  if (t.analyzed > 0) return t.found > 0 ? null : { kind: 'none', analyzed: t.analyzed };
  if (t.analyzing > 0) return { kind: 'analyzing' };
  return { kind: 'insufficient' };
}

export function hasData(t: WeekCounts): boolean {
  return t.analyzed + t.analyzing + t.insufficient + t.error > 0;
}

export function episodeCount(episodes: ReadonlyArray<{ rejected: boolean }>): number {
  return episodes.filter((e) => !e.rejected).length;
}

export function episodeSessionCount(episodes: ReadonlyArray<{ rejected: boolean; sessionId: string }>): number {
  return new Set(episodes.filter((e) => !e.rejected).map((e) => e.sessionId)).size;
}

/** "h:mm:ss" from one hour on, else "mm:ss". */
export function timeLabel(seconds: number): string {
  const total = Math.max(0, Math.floor(Number.isFinite(seconds) ? seconds : 0));
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = String(total % 60).padStart(2, '0');
  return h > 0 ? `${h}:${String(m).padStart(2, '0')}:${s}` : `${String(m).padStart(2, '0')}:${s}`;
}

/** The week chart's full bar height: the largest analysed + analysing + failed count. */
export function weekChartTop(weeks: readonly WeekCounts[]): number {
  return weeks.reduce((top, w) => Math.max(top, w.analyzed + w.analyzing + w.error), 0);
}

/** A week opens its episodes when it has analysed sessions with found or marked episodes. */
export function weekOpens(w: WeekCounts): boolean {
  return w.analyzed > 0 && w.found + w.marked > 0;
}
