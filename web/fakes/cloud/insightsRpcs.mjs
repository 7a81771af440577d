// Insights procedures of the fake cloud: skill weeks, episodes and retry, the client feedback
// summary and hiding an answer, and the Telegram link code.
import { randomBytes } from 'node:crypto';
import { TableError } from './tables.mjs';

export const INSIGHTS_SCHEMA = {
  // Per session and skill: how its analysis went ("analyzed", "analyzing", "error", "error_final", "insufficient", "na").
  skill_runs: { unique: [['session_id', 'skill']] },
  skill_episodes: { unique: [['id']] },
  // One anonymous answer: four scores 1..5 (the first is "helps"), whether the course ended, two comments.
  client_feedback_answers: { unique: [['id']], defaults: () => ({ hidden: false }) },
  telegram_links: { unique: [['therapist_id']] },
  telegram_settings: { unique: [['therapist_id']] },
};

const DAY = 86_400_000;
const dayOf = (key) => Math.floor(Date.parse(`${String(key).slice(0, 10)}T00:00:00Z`) / DAY);
const keyOf = (day) => new Date(day * DAY).toISOString().slice(0, 10);
/** The Monday of the week that holds the date. */
const mondayOf = (key) => {
  const d = dayOf(key);
  return keyOf(d - ((new Date(d * DAY).getUTCDay() + 6) % 7));
};
const mean = (xs) => (xs.length ? xs.reduce((a, b) => a + b, 0) / xs.length : null);

export function insightsRpcs({ tables, now }) {
  const signedIn = (user) => {
    if (!user) throw new TableError(401, '42501', 'permission denied');
    return user.id;
  };
  const rejected = (uid) => new Set(tables.visible('skill_episode_marks', uid).map((m) => String(m.episode_id)));
  const sessionsBetween = (uid, from, to) =>
    new Map(tables.visible('sessions', uid).filter((s) => s.session_date >= from && s.session_date <= to).map((s) => [s.id, s]));

  return {
    insights_skill_weeks: (args, user) => {
      const uid = signedIn(user);
      const sessions = sessionsBetween(uid, String(args.p_from), String(args.p_to));
      const skill = String(args.p_skill);
      const marks = rejected(uid);
      const episodes = tables.visible('skill_episodes', uid).filter((e) => e.skill === skill);
      const weeks = new Map();
      for (const run of tables.visible('skill_runs', uid)) {
        const s = sessions.get(run.session_id);
        if (run.skill !== skill || !s) continue;
        const start = mondayOf(s.session_date);
        const w = weeks.get(start) ?? { week_start: start, found: 0, analyzed: 0, analyzing: 0, error: 0, insufficient: 0, na: 0, error_final: 0, marked: 0 };
        if (run.status === 'analyzed') {
          w.analyzed += 1;
          const own = episodes.filter((e) => e.session_id === s.id);
          if (own.some((e) => !marks.has(String(e.id)))) w.found += 1;
          else if (own.length) w.marked += 1;
        } else if (run.status in w) w[run.status] += 1;
        weeks.set(start, w);
      }
      return [...weeks.values()].sort((a, b) => a.week_start.localeCompare(b.week_start));
    },
    insights_skill_episodes: (args, user) => {
      const uid = signedIn(user);
      const sessions = sessionsBetween(uid, String(args.p_from), String(args.p_to));
      const marks = rejected(uid);
      const offset = Number(args.p_offset) || 0;
      const limit = Number(args.p_limit) || 500;
      return tables
        .visible('skill_episodes', uid)
        .filter((e) => e.skill === String(args.p_skill) && sessions.has(e.session_id))
        .map((e) => {
          const s = sessions.get(e.session_id);
          const row = Object.fromEntries(Object.entries(e).filter(([k]) => k !== '__owner' && k !== 'skill'));
          return { ...row, client_id: s.client_id ?? null, session_date: s.session_date, rejected: marks.has(String(e.id)) };
        })
        .sort((a, b) => b.session_date.localeCompare(a.session_date) || a.t_start - b.t_start)
        .slice(offset, offset + limit);
    },
    // Failed analyses start again.
    insights_skill_retry: (_args, user) => {
      const uid = signedIn(user);
      for (const run of tables.visible('skill_runs', uid)) if (run.status === 'error') run.status = 'analyzing';
      return null;
    },
    client_feedback_summary: (args, user) => {
      const uid = signedIn(user);
      const months = [1, 3, 6].includes(Number(args.p_months)) ? Number(args.p_months) : 1;
      const today = Math.floor(now() / DAY);
      const span = { 1: 30, 3: 91, 6: 182 }[months];
      const all = tables.visible('client_feedback_answers', uid);
      const within = (from, to) => all.filter((a) => dayOf(a.created_at) > from && dayOf(a.created_at) <= to);
      const shown = within(today - span, today);
      const total6m = within(today - 182, today).length;
      if (shown.length === 0 && total6m === 0) return { state: 'empty', months };
      if (shown.length < 5) return { state: 'below', months, total_6m: total6m };
      const scores = (i) => shown.map((a) => a.scores?.[i]).filter((v) => Number.isInteger(v) && v >= 1 && v <= 5);
      const byMonth = new Map();
      for (const a of shown) {
        const m = String(a.created_at).slice(0, 7);
        byMonth.set(m, [...(byMonth.get(m) ?? []), a.scores?.[0]].filter((v) => Number.isInteger(v)));
      }
      const comments = (key) => shown.filter((a) => !a.hidden && typeof a[key] === 'string' && a[key].trim()).map((a) => ({ id: `${a.id}:${key}`, text: a[key] }));
      return {
        state: 'full',
        months,
        total: shown.length,
        prev_total: within(today - 2 * span, today - span).length,
        ended: shown.filter((a) => a.ended === true).length,
        helps_mean: mean(scores(0)),
        scales: [0, 1, 2, 3].map((i) => {
          const list = scores(i);
          return { counts: [1, 2, 3, 4, 5].map((v) => list.filter((x) => x === v).length), mean: mean(list) };
        }),
        trend: [...byMonth.entries()].sort(([a], [b]) => a.localeCompare(b)).map(([month, list]) => ({ month, mean: mean(list), n: list.length })),
        helps: comments('helps'),
        hinders: comments('hinders'),
        summary: null,
      };
    },
    // A comment id is "<answer id>:helps" or "<answer id>:hinders"; hiding hides the whole answer's comments.
    client_feedback_hide: (args, user) => {
      const uid = signedIn(user);
      const answerId = String(args.p_id ?? '').replace(/:(helps|hinders)$/, '');
      const row = tables.visible('client_feedback_answers', uid).find((a) => a.id === answerId);
      if (!row) return false;
      row.hidden = true;
      return true;
    },
    telegram_create_link_code: (_args, user) => {
      signedIn(user);
      return randomBytes(9).toString('base64url');
    },
  };
}
