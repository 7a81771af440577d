// The anonymous site draft function of the creation wizard: links read into answers, drafts kept
// under a token, answers handed back for a draft address.
import { randomBytes } from 'node:crypto';

const newToken = () => randomBytes(18).toString('base64url');

/** Answers as the service reads them from a therapist's public pages. */
const READ_ANSWERS = {
  version: 1,
  name: 'Anna Smirnova',
  username: '',
  usernameTouched: false,
  formats: ['online'],
  city: '',
  address: '',
  languagesText: '',
  yearsBucket: 2,
  methodSlugs: [],
  values: { tagline: 'Calm support through anxiety', services: [], socials: [{ t: 'telegram', u: '@anna_psy' }] },
};

/** `drafts` gives the map of drafts by token (made after these functions). */
export function siteDraftFunctions({ drafts: store }) {
  return {
    async site_draft(body) {
      const drafts = store();
      if (body.action === 'prefill') {
        const links = Array.isArray(body.links) ? body.links.map(String) : [];
        if (links.length === 0 || links.every((l) => l.includes('nothing'))) return [200, { state: 'no_sources' }];
        const token = newToken();
        drafts.set(token, { answers: READ_ANSWERS, photo: null, saves: [] });
        return [200, { state: 'ok', token, answers: READ_ANSWERS, photoUrl: null }];
      }
      if (body.action === 'answers') {
        const d = typeof body.token === 'string' ? drafts.get(body.token) : undefined;
        return [200, d ? { state: 'ok', answers: d.answers, photoUrl: d.photo } : { state: 'not_found' }];
      }
      if (body.action === 'save') {
        if (!body.answers || !body.profile || !body.settings) return [400, { error: 'invalid_draft', message: 'Answers, profile and settings are required.' }];
        const token = typeof body.token === 'string' && drafts.has(body.token) ? body.token : newToken();
        const prior = drafts.get(token);
        drafts.set(token, {
          answers: body.answers,
          photo: typeof body.photo === 'string' ? body.photo : (prior?.photo ?? null),
          saves: [...(prior?.saves ?? []), { profile: body.profile, settings: body.settings }],
        });
        return [200, { state: 'ok', token }];
      }
      return [400, { error: 'unknown_action', message: `No action ${body.action}.` }];
    },
  };
}
