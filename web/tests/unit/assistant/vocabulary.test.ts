import { afterEach, describe, expect, it } from 'vitest';
import { BUILT_IN_TABLES, KEYED_TABLES, TABLE_NAMES, parseKeyed } from '@/features/assistant/vocabulary/tables';
import { alternation, phraseSource } from '@/features/assistant/vocabulary/phrase';
import { Vocabulary, pageVocabulary } from '@/features/assistant/vocabulary/vocabulary';
import { normaliseRequest } from '@/features/assistant/vocabulary/normalise';
import { parseCommand } from '@/features/assistant/grammar/parseCommand';
import { readDate } from '@/features/assistant/skills/dates';
import { PACK_CACHE_KEY, PACK_FRESH_MS, fetchServicePack, refreshVocabulary, validatePack } from '@/features/assistant/vocabulary/pack';
import { getSupabaseClient, resetCloudForTests } from '@/cloud/client';
import { serveFakeCloud } from '../helpers';
import grammarFile from './cases/grammar.json';
import { detectMethodology } from '@/features/assistant/grammar/methodology';

const SIZES: Record<string, number> = {
  lead: 129,
  help_lead: 5,
  tail: 21,
  question_start: 107,
  other_verbs: 48,
  verb_forms: 253,
  write_orvik_idea_loose: 55,
  write_orvik_idea_strict: 14,
  write_orvik_problem_loose: 78,
  write_orvik_problem_strict: 22,
  write_orvik_any_loose: 68,
  write_orvik_any_strict: 20,
  weekdays: 7,
  months: 12,
  relative_days: 3,
  time_words: 9,
  sched_words: 29,
};

describe('built-in tables', () => {
  it('has the 18 tables', () => {
    expect(Object.keys(BUILT_IN_TABLES).sort()).toEqual([...TABLE_NAMES].sort());
  });

  it.each(Object.entries(SIZES))('%s has %i lines, none repeated', (name, size) => {
    const lines = BUILT_IN_TABLES[name as keyof typeof BUILT_IN_TABLES];
    expect(lines).toHaveLength(size);
    expect(new Set(lines).size).toBe(size);
  });

  it.each([...KEYED_TABLES])('every line of %s has a key and forms', (name) => {
    const lines = BUILT_IN_TABLES[name];
    expect(parseKeyed(lines).size).toBe(lines.length);
  });

  it('app_words holds the 54 keys the grammar reads', () => {
    expect(parseKeyed(BUILT_IN_TABLES.app_words).size).toBe(54);
  });
});

describe('the phrase compiler', () => {
  const matches = (phrase: string, text: string) => new RegExp(`^${phraseSource(phrase)}$`, 'iu').test(text);
  it.each([
    ['a trailing star takes any letters', 'понедельник*', 'понедельника', true],
    ['a star takes no digits', 'понедельник*', 'понедельник1', false],
    ['an apostrophe matches any apostrophe', "s'il vous plaît", 's’il vous plaît', true],
    ['a blank matches a run of blanks', 'could you', 'could   you', true],
    ['regular-expression characters are literal', 'a.b', 'axb', false],
    ['a dot is a dot', 'p.m.', 'p.m.', true],
    ['brackets are literal', '(hi)|x', '(hi)|x', true],
    ['a star inside a phrase is literal', 'a*b', 'a*b', true],
  ])('%s', (_name, phrase, text, expected) => {
    expect(matches(phrase as string, text as string)).toBe(expected);
  });

  it('builds alternations longest first', () => {
    const r = new RegExp(`^${alternation(['да', 'давай', 'давай-ка'])}`, 'u');
    expect(r.exec('давай-ка ну')?.[0]).toBe('давай-ка');
  });
});

describe('vocabulary packs', () => {
  afterEach(() => {
    pageVocabulary.reset();
    localStorage.clear();
  });

  it('rejects malformed packs whole', () => {
    expect(validatePack({ version: '', lists: {} })).toBeNull();
    expect(validatePack({ version: 'x'.repeat(65), lists: {} })).toBeNull();
    expect(validatePack({ version: '1', lists: [] })).toBeNull();
    expect(validatePack({ version: '1', lists: { lead: 5 } })).toEqual({ version: '1', lists: { lead: 5 } });
  });

  it('raises the generation only on a successful rebuild', () => {
    const v = new Vocabulary();
    const before = v.generation;
    expect(v.applyPack({ tail: 'спасибочки' })).toBe(true);
    expect(v.generation).toBe(before + 1);
  });

  it('an unknown key changes nothing in a keyed table', () => {
    const v = new Vocabulary();
    v.applyPack({ weekdays: 'someday: whenever' });
    expect(v.current.keyed.weekdays).toEqual(new Vocabulary().current.keyed.weekdays);
  });

  it('replaces the forms of a known key and keeps the other keys', () => {
    const v = new Vocabulary();
    v.applyPack({ weekdays: 'mon: lundi-pack' });
    expect(v.current.keyed.weekdays.get('mon')).toEqual(['lundi-pack']);
    expect(v.current.keyed.weekdays.get('tue')).toContain('вторник*');
  });

  it('drops lines over 4,000 characters, without letters or repeated', () => {
    const v = new Vocabulary();
    v.applyPack({ tail: ['x'.repeat(4_001), '1234', 'merci beaucoup', 'merci beaucoup', ''].join('\n') });
    expect(v.current.tables.tail).toEqual(['merci beaucoup']);
  });

  it('a second pack replaces the first', () => {
    const v = new Vocabulary();
    v.applyPack({ tail: 'первое' });
    v.applyPack({ lead: 'второе' });
    expect(v.current.tables.tail).toEqual(BUILT_IN_TABLES.tail);
    expect(v.current.tables.lead).toEqual(['второе']);
  });

  it('ignores values that are not strings', () => {
    const v = new Vocabulary();
    v.applyPack({ tail: ['a'], lead: 7 } as unknown as Record<string, unknown>);
    expect(v.current.tables.tail).toEqual(BUILT_IN_TABLES.tail);
  });

  it('refresh applies a new version, stores it, then stays fresh', async () => {
    let calls = 0;
    const deps = { fetchPack: async () => (calls++, { version: 'v2', lists: { tail: 'grazie' } }), now: () => 1_000_000 };
    expect(await refreshVocabulary(deps)).toBe('applied');
    expect(normaliseRequest('открой расписание grazie')).toBe('открой расписание');
    expect(JSON.parse(localStorage.getItem(PACK_CACHE_KEY)!)).toMatchObject({ version: 'v2', fetchedAt: 1_000_000 });
    expect(await refreshVocabulary(deps)).toBe('fresh');
    expect(calls).toBe(1);
  });

  it('refresh fails on an error, a malformed pack or a slow server and changes nothing', async () => {
    const gen = pageVocabulary.generation;
    expect(await refreshVocabulary({ fetchPack: async () => Promise.reject(new Error('down')) })).toBe('failed');
    expect(await refreshVocabulary({ fetchPack: async () => ({ version: 3 }) })).toBe('failed');
    expect(await refreshVocabulary({ fetchPack: () => new Promise(() => undefined), timeoutMs: 20 })).toBe('failed');
    expect(pageVocabulary.generation).toBe(gen);
    expect(localStorage.getItem(PACK_CACHE_KEY)).toBeNull();
  });
});

describe('a pack override re-runs grammar cases with the new tables', () => {
  afterEach(() => pageVocabulary.reset());
  const ctx = { methodologyIn: (t: string) => detectMethodology(t, grammarFile.methodologies), writeOrvik: true };

  it('other-language commands follow a new app_words', () => {
    expect(parseCommand('Ábreme la agenda', ctx)).toBeNull();
    pageVocabulary.applyPack({ app_words: 'open_verb: ábreme\nnav_schedule: la agenda, agenda' });
    expect(parseCommand('Ábreme la agenda', ctx)).toEqual({ kind: 'nav', target: 'schedule' });
    // Keys the pack did not name keep their built-in forms.
    expect(parseCommand('Cambia al modo oscuro', ctx)).toEqual({ kind: 'theme', theme: 'dark' });
  });

  it('write-to-maker phrases follow new tables, the rest of the grammar is unchanged', () => {
    pageVocabulary.applyPack({ write_orvik_idea_loose: 'мысль такая' });
    expect(parseCommand('мысль такая: тёмный виджет', ctx)).toEqual({ kind: 'writeOrvik', topic: 'idea', text: 'тёмный виджет' });
    expect(parseCommand('у меня есть идея: тёмный виджет', ctx)).toBeNull();
    for (const c of grammarFile.cases.filter((x) => !x.step.startsWith('1 ')).slice(0, 60)) {
      expect(parseCommand(c.line, { ...ctx, writeOrvik: c.writeOrvik ?? true }), c.line).toEqual(c.expect);
    }
  });

  it('dates follow a new weekdays table and go back when the pack goes', () => {
    const now = new Date(2026, 2, 10, 14).getTime();
    pageVocabulary.applyPack({ weekdays: 'fri: пятничк*' });
    expect(readDate('на пятничку', now)).toBe('2026-03-13');
    expect(readDate('на пятницу', now)).toBeNull();
    pageVocabulary.reset();
    expect(readDate('на пятницу', now)).toBe('2026-03-13');
  });
});

describe('refresh through the service', () => {
  let cloudUrl = '';
  let seed: (pack: unknown) => void = () => undefined;
  serveFakeCloud((cloud) => {
    cloudUrl = cloud.url;
    seed = (pack) => void (cloud.seedState.vocabPack = pack);
  });
  afterEach(() => {
    pageVocabulary.reset();
    localStorage.clear();
    resetCloudForTests();
  });

  it('asks `vaxo_vocab` of the signed-in user and applies its pack', async () => {
    expect(cloudUrl).not.toBe('');
    const c = getSupabaseClient()!;
    const { error } = await c.auth.signInWithPassword({ email: 'demo@vantor.test', password: 'demo-password' });
    expect(error).toBeNull();
    seed({ version: 'srv-1', lists: { tail: 'danke schön' } });
    expect(await refreshVocabulary({ fetchPack: fetchServicePack })).toBe('applied');
    expect(normaliseRequest('öffne den Kalender, danke schön')).toBe('öffne den Kalender');
    seed({ version: 'srv-1', lists: { tail: 'something else' } });
    localStorage.setItem(PACK_CACHE_KEY, JSON.stringify({ ...JSON.parse(localStorage.getItem(PACK_CACHE_KEY)!), fetchedAt: 0 }));
    expect(await refreshVocabulary({ fetchPack: fetchServicePack, now: () => PACK_FRESH_MS + 1 })).toBe('unchanged');
  });
});
