// The practice survey: a few questions about the therapist's practice, offered through the strip
// (at most three times, days apart) and asked one by one; each answer is saved to the profile.

const DAY = 86_400_000;
export const PROFILE_AGE_MS = DAY;
export const OFFER_GAP_MS = 3 * DAY;
export const MAX_OFFERS = 3;
/** The profile is read at most this often. */
export const PROFILE_EVERY_MS = 30 * 60_000;
export const CITY_MAX = 120;
export const SURVEY_TOAST_KEY = 'vaxo:practice-survey';

export const surveyKey = (userId: string) => `vantor:vaxo-practice-survey:${userId}`;

export interface SurveyMemory {
  offers: number;
  lastOfferAt: number | null;
  done: boolean;
}

export function parseSurvey(raw: string | null): SurveyMemory {
  const m: SurveyMemory = { offers: 0, lastOfferAt: null, done: false };
  if (!raw) return m;
  try {
    const doc: unknown = JSON.parse(raw);
    if (typeof doc !== 'object' || doc === null || Array.isArray(doc)) return m;
    const o = doc as Record<string, unknown>;
    if (typeof o.offers === 'number' && Number.isInteger(o.offers) && o.offers >= 0) m.offers = o.offers;
    if (typeof o.lastOfferAt === 'number' && Number.isFinite(o.lastOfferAt) && o.lastOfferAt >= 0) m.lastOfferAt = o.lastOfferAt;
    m.done = o.done === true;
  } catch {
    // An unreadable memory counts as no offer made.
  }
  return m;
}

export const QUESTIONS = ['years', 'clients', 'format', 'city', 'supervise', 'notes', 'source'] as const;
export type Question = (typeof QUESTIONS)[number];

export const CHOICES = {
  years: ['0', '1', '2', '3', '4'],
  clients: ['8', '15', '25', '35'],
  format: ['private_practice', 'clinic_center', 'online_platform'],
  city: [],
  supervise: ['yes', 'no'],
  notes: ['handwritten', 'notion_word', 'none', 'other_software'],
  source: ['invite', 'search', 'ai_assistant', 'colleague', 'community', 'telegram', 'threads', 'linkedin', 'youtube', 'reddit', 'client', 'other'],
} as const satisfies Record<Question, readonly string[]>;

/** The profile's columns the survey fills; null where not answered. */
export interface PracticeProfile {
  createdAt: number | null;
  years_of_practice_bucket: number | null;
  clients_per_week: number | null;
  practice_format: string | null;
  city: string | null;
  supervises_therapists: boolean | null;
  current_note_taking: string | null;
  referral_source: string | null;
}

const COLUMN: Record<Question, keyof PracticeProfile> = {
  years: 'years_of_practice_bucket',
  clients: 'clients_per_week',
  format: 'practice_format',
  city: 'city',
  supervise: 'supervises_therapists',
  notes: 'current_note_taking',
  source: 'referral_source',
};

const empty = (v: unknown) => v === null || v === undefined || v === '';

/** The questions still open, in asking order; the city is not asked of online practices. */
export function openQuestions(p: PracticeProfile): Question[] {
  return QUESTIONS.filter((q) => empty(p[COLUMN[q]]) && !(q === 'city' && p.practice_format === 'online_platform'));
}

/** Whether the survey may be offered now (the flag and quiet moment are the caller's). */
export function surveyDue(m: SurveyMemory, p: PracticeProfile, now: number): boolean {
  if (m.done || m.offers >= MAX_OFFERS || p.createdAt === null) return false;
  if (now - p.createdAt <= PROFILE_AGE_MS) return false;
  if (m.lastOfferAt !== null && now - m.lastOfferAt <= OFFER_GAP_MS) return false;
  return openQuestions(p).length > 0;
}

/** A city guessed from a time zone such as "Europe/Lisbon"; nothing for the abstract zones. */
export function cityFromZone(zone: string | null | undefined): string | null {
  if (!zone || !zone.includes('/') || /^(Etc|SystemV)\//.test(zone)) return null;
  const last = zone.slice(zone.lastIndexOf('/') + 1).replace(/_/g, ' ').trim();
  return last || null;
}

/** A choice that is followed by a typed answer. */
export function needsText(q: Question, choice: string): boolean {
  return (q === 'notes' && choice === 'other_software') || (q === 'source' && choice === 'other') || (q === 'city' && choice === '');
}

export type Patch = Partial<Omit<PracticeProfile, 'createdAt'> & { current_note_taking_custom: string | null }>;

/** The profile update for one answer; null when the answer is not one the question takes. */
export function answerPatch(q: Question, choice: string, text = ''): Patch | null {
  const typed = text.trim();
  const listed = (CHOICES[q] as readonly string[]).includes(choice);
  switch (q) {
    case 'years':
      return listed ? { years_of_practice_bucket: Number(choice) } : null;
    case 'clients':
      return listed ? { clients_per_week: Number(choice) } : null;
    case 'format':
      return listed ? { practice_format: choice } : null;
    case 'city': {
      const city = (choice || typed).trim();
      return city && city.length <= CITY_MAX ? { city } : null;
    }
    case 'supervise':
      return listed ? { supervises_therapists: choice === 'yes' } : null;
    case 'notes':
      if (!listed) return null;
      if (choice === 'other_software') return typed ? { current_note_taking: choice, current_note_taking_custom: typed } : null;
      return { current_note_taking: choice, current_note_taking_custom: null };
    case 'source':
      if (!listed) return null;
      if (choice === 'other') return typed ? { referral_source: typed } : null;
      return { referral_source: choice };
  }
}

export type SurveyPhase =
  | { kind: 'intro' }
  | { kind: 'ask'; queue: Question[]; done: number; typing: boolean; failed: boolean; askedSupervise: boolean }
  | { kind: 'end'; askedSupervise: boolean }
  | { kind: 'declined' };

export const startSurvey = (): SurveyPhase => ({ kind: 'intro' });

export function acceptSurvey(p: PracticeProfile): SurveyPhase {
  const queue = openQuestions(p);
  return queue.length ? { kind: 'ask', queue, done: 0, typing: false, failed: false, askedSupervise: false } : { kind: 'end', askedSupervise: false };
}

/** The number shown as "Question <i> of <n>". */
export function position(s: Extract<SurveyPhase, { kind: 'ask' }>): { i: number; n: number } {
  return { i: s.done + 1, n: s.done + s.queue.length };
}

/** Moves past the current question (answered or skipped); an online practice drops the city. */
export function advance(s: Extract<SurveyPhase, { kind: 'ask' }>, answered: Patch | null): SurveyPhase {
  const [q, ...rest] = s.queue;
  const askedSupervise = s.askedSupervise || q === 'supervise';
  const queue = answered?.practice_format === 'online_platform' ? rest.filter((x) => x !== 'city') : rest;
  if (!queue.length) return { kind: 'end', askedSupervise };
  return { kind: 'ask', queue, done: s.done + 1, typing: false, failed: false, askedSupervise };
}
