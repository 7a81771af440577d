// The colleague card's server functions: a therapist's public site by username, and a draft site
// for a colleague built from links to their pages (a few per therapist a day).
import { randomBytes } from 'node:crypto';

const DRAFTS_PER_DAY = 5;
const DAY_MS = 24 * 60 * 60 * 1000;

/** `tables` the fake's tables; `now` its clock. */
export function colleagueSiteFunctions({ tables, now }) {
  const made = new Map();
  return {
    async therapist_site_public(body) {
      const username = String(body.username ?? '').toLowerCase();
      const profile = username ? tables.table('therapist_profiles').find((r) => typeof r.username === 'string' && r.username.toLowerCase() === username) : null;
      if (!profile) return [200, { state: 'not_found' }];
      const chosen = new Set(tables.table('user_methodologies').filter((r) => r.user_id === profile.id).map((r) => r.methodology_id));
      const methods = tables
        .table('methodologies')
        .filter((m) => chosen.has(m.id))
        .map((m) => ({ slug: m.slug }));
      return [200, { state: 'ok', therapist: { displayName: profile.display_name ?? '', avatarUrl: '', methods } }];
    },
    // Links naming "opted-out" belong to an owner who refused drafts; links all naming "nothing" have nothing to read.
    async site_colleague_draft(body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      const links = Array.isArray(body.links) ? body.links.map(String) : [];
      if (links.length === 0 || links.length > 3 || links.some((l) => !/^https?:\/\//i.test(l))) return [400, { error: 'invalid_links', message: 'One to three http(s) links are required.' }];
      const recent = (made.get(user.id) ?? []).filter((at) => now() - at < DAY_MS);
      if (recent.length >= DRAFTS_PER_DAY) return [429, { error: 'rate_limited', message: 'No drafts left for today.' }];
      if (links.some((l) => l.includes('opted-out'))) return [200, { state: 'opted_out' }];
      if (links.every((l) => l.includes('nothing'))) return [200, { state: 'no_sources' }];
      made.set(user.id, [...recent, now()]);
      return [200, { state: 'ok', token: randomBytes(18).toString('base64url'), name: 'Olga Petrova' }];
    },
  };
}
