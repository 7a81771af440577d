import { describe, expect, it } from 'vitest';
import { getStrings, rawDictionaries, type Locale } from '@/i18n';
import { methodologyName } from '@/i18n/methodologyNames';

// Method slugs the note blocks and the first-run list know.
const SLUGS = [
  'cbt', 'dbt', 'act', 'emdr', 'psychodynamic', 'psychoanalytic', 'gestalt', 'ifs', 'schema_therapy', 'person_centered',
  'existential', 'systemic', 'narrative', 'solution_focused', 'compassion_focused', 'integrative', 'somatic',
  'mindfulness_based', 'motivational_interviewing', 'ipt', 'jungian', 'art_therapy', 'psychodrama', 'symboldrama', 'eot',
  'transactional_analysis', 'coaching_icf', 'group_goal_100', 'other',
];

describe('method names', () => {
  it('the languages the service names itself have no list; French, German and Ukrainian name every known method', async () => {
    const dicts = await rawDictionaries();
    for (const l of ['en', 'ru', 'es', 'pt'] as const) expect(dicts[l].methodologyNames).toEqual({});
    for (const l of ['fr', 'de', 'uk'] as const) {
      expect(Object.keys(dicts[l].methodologyNames).sort()).toEqual([...SLUGS].sort());
      for (const name of Object.values(dicts[l].methodologyNames)) expect(name.trim()).not.toBe('');
    }
  });

  const row = { slug: 'cbt', names: { en: 'Cognitive behavioural therapy (CBT)', ru: 'Когнитивно-поведенческая терапия (КПТ)', es: '', pt: null } };
  it.each<[Locale, { slug: string; names?: Record<string, string | null> | null }, string]>([
    ['en', row, 'Cognitive behavioural therapy (CBT)'],
    ['ru', row, 'Когнитивно-поведенческая терапия (КПТ)'],
    ['es', row, 'Cognitive behavioural therapy (CBT)'],
    ['pt', row, 'Cognitive behavioural therapy (CBT)'],
    ['fr', row, 'Thérapie cognitivo-comportementale (TCC)'],
    ['de', row, 'Kognitive Verhaltenstherapie (KVT)'],
    ['uk', row, 'Когнітивно-поведінкова терапія (КПТ)'],
    ['fr', { slug: 'new_method', names: { fr: 'Nouvelle méthode', en: 'New method' } }, 'Nouvelle méthode'],
    ['de', { slug: 'new_method', names: { en: 'New method' } }, 'New method'],
    ['de', { slug: 'constructor', names: null }, 'constructor'],
  ])('%s: %j -> %s', (locale, method, expected) => {
    expect(methodologyName(getStrings(locale), locale, method).replace(/\u00a0/g, ' ')).toBe(expected);
  });

});
