import { describe, expect, it } from 'vitest';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import type { Outcome, Reaction } from '@/features/assistant/strip/attention';
import type { StripToast } from '@/features/assistant/strip/queue';
import { PracticeSurvey } from '@/features/assistant/news/practiceSurvey';
import {
  acceptSurvey,
  advance,
  answerPatch,
  cityFromZone,
  openQuestions,
  parseSurvey,
  position,
  SURVEY_TOAST_KEY,
  surveyDue,
  surveyKey,
  type Patch,
  type PracticeProfile,
  type SurveyMemory,
} from '@/features/assistant/news/survey';

const DAY = 86_400_000;
const NOW = Date.UTC(2026, 5, 20, 12);
const BLANK: PracticeProfile = {
  createdAt: NOW - 2 * DAY,
  years_of_practice_bucket: null,
  clients_per_week: null,
  practice_format: null,
  city: null,
  supervises_therapists: null,
  current_note_taking: null,
  referral_source: null,
};
const FRESH: SurveyMemory = { offers: 0, lastOfferAt: null, done: false };

describe('survey due', () => {
  it.each<[string, Partial<SurveyMemory>, Partial<PracticeProfile>, boolean]>([
    ['two-day-old profile, nothing answered', {}, {}, true],
    ['profile exactly one day old', {}, { createdAt: NOW - DAY }, false],
    ['profile age unknown', {}, { createdAt: null }, false],
    ['done', { done: true }, {}, false],
    ['three offers made', { offers: 3 }, {}, false],
    ['two offers, last one 3 days ago', { offers: 2, lastOfferAt: NOW - 3 * DAY }, {}, false],
    ['two offers, last one 3 days and a minute ago', { offers: 2, lastOfferAt: NOW - 3 * DAY - 60_000 }, {}, true],
    [
      'every question answered',
      {},
      { years_of_practice_bucket: 0, clients_per_week: 8, practice_format: 'clinic_center', city: 'Porto', supervises_therapists: false, current_note_taking: 'none', referral_source: 'search' },
      false,
    ],
    [
      'only the city open, but the practice is online',
      {},
      { years_of_practice_bucket: 2, clients_per_week: 8, practice_format: 'online_platform', supervises_therapists: false, current_note_taking: 'none', referral_source: 'search' },
      false,
    ],
  ])('%s → %s', (_n, m, p, want) => {
    expect(surveyDue({ ...FRESH, ...m }, { ...BLANK, ...p }, NOW)).toBe(want);
  });

  it('counts "no" to supervision and the bucket 0 as answered', () => {
    expect(openQuestions({ ...BLANK, years_of_practice_bucket: 0, supervises_therapists: false })).toEqual(['clients', 'format', 'city', 'notes', 'source']);
  });

  it.each([['{'], ['[]'], ['{"offers":-1,"lastOfferAt":"x","done":1}'], ['{"offers":1.5}']])('reads %j as no offer made', (raw) => {
    expect(parseSurvey(raw)).toEqual(FRESH);
  });
});

describe('answers', () => {
  it.each<[string, Parameters<typeof answerPatch>, Patch | null]>([
    ['years bucket', ['years', '0'], { years_of_practice_bucket: 0 }],
    ['years outside the buckets', ['years', '5'], null],
    ['clients per week', ['clients', '25'], { clients_per_week: 25 }],
    ['clients not offered', ['clients', '12'], null],
    ['format', ['format', 'clinic_center'], { practice_format: 'clinic_center' }],
    ['guessed city', ['city', 'Lisbon'], { city: 'Lisbon' }],
    ['typed city', ['city', '', '  Braga '], { city: 'Braga' }],
    ['typed city of 120 characters', ['city', '', 'x'.repeat(120)], { city: 'x'.repeat(120) }],
    ['typed city of 121 characters', ['city', '', 'x'.repeat(121)], null],
    ['blank city', ['city', '', '   '], null],
    ['supervises: no', ['supervise', 'no'], { supervises_therapists: false }],
    ['notes by hand clears the custom text', ['notes', 'handwritten', 'ignored'], { current_note_taking: 'handwritten', current_note_taking_custom: null }],
    ['other software with its name', ['notes', 'other_software', ' Obsidian '], { current_note_taking: 'other_software', current_note_taking_custom: 'Obsidian' }],
    ['other software without a name', ['notes', 'other_software', ''], null],
    ['source from the list', ['source', 'reddit'], { referral_source: 'reddit' }],
    ['other source keeps the typed text', ['source', 'other', 'A podcast'], { referral_source: 'A podcast' }],
    ['unknown source', ['source', 'tv'], null],
  ])('%s', (_n, args, want) => {
    expect(answerPatch(...args)).toEqual(want);
  });

  it.each([
    ['Europe/Lisbon', 'Lisbon'],
    ['America/Argentina/Buenos_Aires', 'Buenos Aires'],
    ['UTC', null],
    ['Etc/GMT+3', null],
    ['', null],
  ])('guesses the city of %j as %j', (zone, want) => {
    expect(cityFromZone(zone)).toBe(want);
  });

  it('drops the city once the practice turns out to be online, and counts the questions left', () => {
    let s = acceptSurvey({ ...BLANK, years_of_practice_bucket: 1 });
    if (s.kind !== 'ask') throw new Error('expected questions');
    expect(position(s)).toEqual({ i: 1, n: 6 });
    s = advance(s, null); // clients skipped
    if (s.kind !== 'ask') throw new Error('expected questions');
    s = advance(s, { practice_format: 'online_platform' });
    if (s.kind !== 'ask') throw new Error('expected questions');
    expect(s.queue).toEqual(['supervise', 'notes', 'source']);
    expect(position(s)).toEqual({ i: 3, n: 5 });
  });
});

function rig(o: { grant?: Outcome; profile?: PracticeProfile | null; saves?: boolean[] } = {}) {
  const now = NOW;
  const store = new Map<string, string>();
  let onStrip: StripToast | null = null;
  const toasts: StripToast[] = [];
  const reactions: Reaction[] = [];
  const events: [string, Record<string, unknown> | undefined][] = [];
  const patches: Patch[] = [];
  const saves = [...(o.saves ?? [])];
  const survey = new PracticeSurvey({
    now: () => now,
    storage: { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => void store.set(k, v) },
    userId: 'u1',
    strings: () => en.survey,
    quiet: () => true,
    profile: async () => (o.profile === undefined ? BLANK : o.profile),
    save: async (p) => {
      patches.push(p);
      return saves.length ? saves.shift()! : true;
    },
    budget: { ask: () => o.grant ?? 'granted', react: (r) => void reactions.push(r) },
    strip: { show: (t) => (onStrip = t), present: (k) => onStrip?.key === k },
    toast: (t) => void toasts.push(t),
    track: (e, p) => void events.push([e, p]),
  });
  const look = async () => {
    for (let i = 0; i < 4; i++) {
      if (survey.check()) return true;
      await Promise.resolve();
      await Promise.resolve();
    }
    return false;
  };
  return {
    survey,
    look,
    store,
    reactions,
    events,
    toasts,
    patches,
    strip: () => onStrip,
    leaveStrip: () => (onStrip = null),
    memory: () => parseSurvey(store.get(surveyKey('u1')) ?? null),
  };
}

const answerFromStrip = (r: ReturnType<typeof rig>) => r.strip()!.actions![0].onClick();

describe('practice survey runner', () => {
  it('offers in the strip, counts the offer, and walks the questions to its end', async () => {
    const r = rig({ profile: { ...BLANK, years_of_practice_bucket: 2, clients_per_week: 8, current_note_taking: 'none', referral_source: 'search' } });
    expect(await r.look()).toBe(true);
    expect(r.strip()).toMatchObject({ key: SURVEY_TOAST_KEY, message: en.survey.offer });
    expect(r.memory()).toEqual({ offers: 1, lastOfferAt: NOW, done: false });
    answerFromStrip(r);
    expect(r.reactions).toEqual(['engaged']);
    expect(r.survey.current()).toEqual({ kind: 'intro' });
    r.survey.accept();
    expect(r.survey.current()).toMatchObject({ kind: 'ask', queue: ['format', 'city', 'supervise'] });
    await r.survey.choose('private_practice');
    await r.survey.choose(''); // "Another city" asks for the name first
    expect(r.survey.current()).toMatchObject({ queue: ['city', 'supervise'], typing: true });
    await r.survey.submitText('', 'Coimbra');
    await r.survey.choose('yes');
    expect(r.patches).toEqual([{ practice_format: 'private_practice' }, { city: 'Coimbra' }, { supervises_therapists: true }]);
    expect(r.survey.current()).toEqual({ kind: 'end', askedSupervise: true });
    expect(r.memory().done).toBe(true);
    expect(r.events.map((e) => e[0])).toEqual([
      'vaxo_practice_survey_offered',
      'vaxo_practice_survey_opened',
      'vaxo_practice_survey_answered',
      'vaxo_practice_survey_answered',
      'vaxo_practice_survey_answered',
      'vaxo_practice_survey_closed',
    ]);
    // Done: never offered again.
    r.survey.close();
    r.leaveStrip();
    expect(await r.look()).toBe(false);
  });

  it('asks the same question again after a failed save', async () => {
    const r = rig({ saves: [false, true] });
    await r.look();
    answerFromStrip(r);
    r.survey.accept();
    await r.survey.choose('3');
    expect(r.survey.current()).toMatchObject({ queue: expect.arrayContaining(['years']), failed: true, done: 0 });
    await r.survey.choose('3');
    expect(r.survey.current()).toMatchObject({ failed: false, done: 1 });
    expect(r.patches).toEqual([{ years_of_practice_bucket: 3 }, { years_of_practice_bucket: 3 }]);
  });

  it('"Not now" closes with its reply and leaves the survey for a later offer', async () => {
    const r = rig();
    await r.look();
    answerFromStrip(r);
    r.survey.decline();
    expect(r.survey.current()).toBeNull();
    expect(r.toasts.map((t) => t.message)).toEqual([en.survey.notNowReply]);
    expect(r.memory()).toEqual({ offers: 1, lastOfferAt: NOW, done: false });
    expect(r.events.at(-1)).toEqual(['vaxo_practice_survey_closed', { reason: 'not_now' }]);
  });

  it('an offer that left the strip unanswered is reported as ignored', async () => {
    const r = rig();
    await r.look();
    r.leaveStrip();
    expect(r.survey.check()).toBe(false);
    expect(r.reactions).toEqual(['ignored']);
  });

  it.each<[string, Parameters<typeof rig>[0]]>([
    ['the budget says no', { grant: 'dropped' }],
    ['the profile cannot be read', { profile: null }],
  ])('offers nothing when %s', async (_n, o) => {
    const r = rig(o);
    expect(await r.look()).toBe(false);
    expect(r.strip()).toBeNull();
    expect(r.store.size).toBe(0);
  });
});
