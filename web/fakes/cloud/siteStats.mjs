// The website's statistics report and its client reviews in the fake cloud: visits by day, the
// review button's settings and the moderation of review submissions.
import { TableError } from './tables.mjs';

export const SITE_STATS_SCHEMA = {
  // Visits counted per day: {day, views, visitors, requests, clients, bookingOpens, noSlots, messengers, confirmed, expired}.
  site_stats_days: { unique: [['therapist_id', 'day']] },
  // What a visitor left through the review button; `status` is "new", "published" or "declined".
  site_review_submissions: { unique: [['id']], defaults: () => ({ status: 'new', signature: '' }) },
  site_feedback_settings: { unique: [['therapist_id']] },
};

const DAY = 86_400_000;
const keyOf = (ms) => new Date(ms).toISOString().slice(0, 10);
const MAX_REVIEWS = 30;
const sum = (rows, k) => rows.reduce((s, r) => s + (Number(r[k]) || 0), 0);

/** `linkActive(uid)` tells whether the therapist's anonymous feedback link is on. */
export function siteStatsRpcs({ tables, now, linkActive }) {
  const signedIn = (user) => {
    if (!user) throw new TableError(401, '42501', 'permission denied');
    return user.id;
  };
  const settingsOf = (uid) => {
    const row = tables.visible('site_feedback_settings', uid)[0];
    const fresh = tables.visible('site_review_submissions', uid).filter((s) => s.status === 'new').length;
    return {
      site_button: row?.site_button ?? false,
      site_kinds: row?.site_kinds ?? ['site'],
      notify_site_reviews: row?.notify_site_reviews ?? true,
      link_active: linkActive(uid),
      new_count: fresh,
    };
  };

  return {
    therapist_site_stats_report: (args, user) => {
      const uid = signedIn(user);
      const days = Number(args.p_days);
      if (![7, 30, 90].includes(days)) throw new TableError(400, '22023', 'p_days must be 7, 30 or 90');
      const today = Math.floor(now() / DAY) * DAY;
      const from = keyOf(today - (days - 1) * DAY);
      const to = keyOf(today);
      const before = keyOf(today - (2 * days - 1) * DAY);
      const stored = tables.visible('site_stats_days', uid);
      const within = stored.filter((r) => r.day >= from && r.day <= to);
      const prior = stored.filter((r) => r.day >= before && r.day < from);
      const byDay = new Map(within.map((r) => [r.day, r]));
      const list = Array.from({ length: days }, (_, i) => {
        const day = keyOf(today - (days - 1 - i) * DAY);
        const r = byDay.get(day) ?? {};
        return { day, views: r.views ?? 0, visitors: r.visitors ?? 0, requests: r.requests ?? 0, clients: r.clients ?? 0 };
      });
      const views = sum(within, 'views');
      const share = (n) => Math.round(views * n);
      const total = Object.fromEntries(
        ['views', 'visitors', 'bookingOpens', 'noSlots', 'messengers', 'requests', 'confirmed', 'clients', 'regular', 'expired'].map((k) => [k, sum(within, k)]),
      );
      // Where and when visits came from: fixed shares of the views.
      const hours = {};
      if (views > 0) for (let d = 1; d <= 7; d += 1) for (let s = 3; s <= 7; s += 1) hours[`${d}${s}`] = (d * s) % 9;
      return {
        from,
        to,
        hasVisits: views > 0,
        days: list,
        total,
        previous: Object.fromEntries(['views', 'visitors', 'requests', 'clients'].map((k) => [k, sum(prior, k)])),
        sources: views > 0 ? [
          { key: 'telegram', views: share(0.5), requests: Math.ceil(total.requests / 2), clients: Math.ceil(total.clients / 2) },
          { key: 'google', views: share(0.3), requests: Math.floor(total.requests / 2), clients: Math.floor(total.clients / 2) },
          { key: 'direct', views: share(0.2), requests: 0, clients: 0 },
        ] : [],
        countries: views > 0 ? [{ key: 'PT', views: share(0.6) }, { key: '', views: share(0.1) }, { key: 'DE', views: share(0.3) }] : [],
        devices: { mobile: share(0.7), desktop: share(0.3) },
        clicks: views > 0 ? [{ key: 'book', count: total.bookingOpens }, { key: 'telegram', count: total.messengers }] : [],
        hours,
        response: { avgHours: total.requests > 0 ? 5 : null, decided: total.requests - total.expired, promisedHours: 24 },
      };
    },
    client_feedback_site_settings: (args, user) => {
      const uid = signedIn(user);
      const patch = args.p_patch;
      if (patch && typeof patch === 'object') {
        const next = {};
        if (typeof patch.site_button === 'boolean') next.site_button = patch.site_button;
        if (typeof patch.notify_site_reviews === 'boolean') next.notify_site_reviews = patch.notify_site_reviews;
        if (Array.isArray(patch.site_kinds)) next.site_kinds = [...new Set(patch.site_kinds.filter((k) => k === 'site' || k === 'anon'))];
        const { site_button, site_kinds, notify_site_reviews } = settingsOf(uid);
        tables.insert('site_feedback_settings', uid, { therapist_id: uid, site_button, site_kinds, notify_site_reviews, ...next }, new URLSearchParams({ on_conflict: 'therapist_id' }), true);
      }
      return settingsOf(uid);
    },
    client_feedback_site_review_moderate: (args, user) => {
      const uid = signedIn(user);
      const row = tables.visible('site_review_submissions', uid).find((s) => s.id === args.p_id);
      if (!row) throw new TableError(400, 'P0002', 'submission not found');
      if (args.p_action === 'decline') {
        tables.edit('site_review_submissions', row, { status: 'declined' });
        return { status: 'declined', review: null };
      }
      if (args.p_action !== 'publish') throw new TableError(400, '22023', 'p_action must be publish or decline');
      const doc = tables.visible('therapist_site_settings', uid)[0]?.settings;
      const reviews = Array.isArray(doc?.v?.reviews) ? doc.v.reviews : [];
      const id = `sr-${row.id}`;
      if (!reviews.some((r) => r?.id === id) && reviews.length >= MAX_REVIEWS) throw new TableError(400, 'P0001', 'reviews_full: the site holds 30 reviews');
      tables.edit('site_review_submissions', row, { status: 'published' });
      return { status: 'published', review: { id, text: row.text, by: row.signature, date: String(row.created_at).slice(0, 7) } };
    },
  };
}

/** Two months of visits and three review submissions for the seed therapist, the newest first. */
export function seedSiteStats(tables, uid, nowMs) {
  const today = Math.floor(nowMs / DAY) * DAY;
  tables.seed(
    'site_stats_days',
    uid,
    Array.from({ length: 60 }, (_, i) => {
      const views = 3 + ((i * 7) % 11);
      return {
        therapist_id: uid, day: keyOf(today - i * DAY), views, visitors: Math.ceil(views * 0.7), bookingOpens: i % 3 === 0 ? 2 : 0,
        requests: i % 4 === 0 ? 1 : 0, confirmed: i % 8 === 0 ? 1 : 0, clients: i % 16 === 0 ? 1 : 0, regular: i % 32 === 0 ? 1 : 0,
        noSlots: i % 10 === 0 ? 1 : 0, messengers: i % 5 === 0 ? 1 : 0, expired: i === 12 ? 1 : 0,
      };
    }),
  );
  tables.seed('site_review_submissions', uid, [
    { id: 'sub-3', therapist_id: uid, text: '<b>Thank you</b> <img src=x onerror="alert(1)"> for the calm sessions', signature: '', status: 'new', created_at: new Date(today - DAY).toISOString() },
    { id: 'sub-2', therapist_id: uid, text: 'Helped me through a hard winter.', signature: 'Maria', status: 'new', created_at: new Date(today - 3 * DAY).toISOString() },
    { id: 'sub-1', therapist_id: uid, text: 'Not for me.', signature: 'K.', status: 'declined', created_at: new Date(today - 20 * DAY).toISOString() },
  ]);
}
