// Which methodology a text names, by built-in synonyms and the catalogue's own names.

export const METHODOLOGY_SYNONYMS: Readonly<Record<string, readonly string[]>> = {
  cbt: ['кпт', 'cbt', 'когнитивно-поведенческ', 'когнітивно-поведінков', 'cognitive behavio'],
  act: ['act', 'акт', 'терапия принятия', 'терапія прийняття', 'acceptance and commitment'],
  dbt: ['dbt', 'дбт', 'диалектическ', 'діалектичн', 'dialectical'],
  schema_therapy: ['схема-терап', 'схема терап', 'схемотерап', 'schema'],
  compassion_focused: ['cft', 'терапия сострадан', 'терапія співчутт', 'compassion'],
  motivational_interviewing: ['мотивационн', 'мотиваційн', 'motivational'],
  psychodynamic: ['психодинам', 'psychodynamic'],
  psychoanalytic: ['психоанализ', 'психоаналіз', 'psychoanaly'],
  jungian: ['юнгиан', 'юнгіан', 'юнг', 'jung'],
  gestalt: ['гештальт', 'gestalt'],
  person_centered: ['клиент-центр', 'клиентцентр', 'клієнт-центр', 'person-centered', 'person centered', 'роджерс', 'rogers'],
  existential: ['экзистенц', 'екзистенц', 'existential'],
  systemic: ['системн', 'семейн', 'сімейн', 'systemic', 'family therapy'],
  ipt: ['ipt', 'межличностн', 'міжособистіс', 'interpersonal'],
  solution_focused: ['ориентированн', 'орієнтован', 'краткосрочн', 'solution-focused', 'solution focused', 'sfbt'],
  narrative: ['нарратив', 'наратив', 'narrative'],
  emdr: ['emdr', 'эмдр', 'емдр', 'дпдг'],
  ifs: ['ifs', 'внутренн', 'internal family'],
  somatic: ['соматич', 'телесн', 'тілесн', 'somatic'],
  mindfulness_based: ['mindfulness', 'майндфулнес', 'осознанност', 'усвідомленост', 'mbsr', 'mbct'],
  art_therapy: ['арт-терап', 'арт терап', 'арттерап', 'art therapy', 'art-therapy'],
  psychodrama: ['психодрам', 'psychodrama'],
  symboldrama: ['символдрам', 'symboldrama', 'кататимн'],
  eot: ['эот', 'еот', 'эмоционально-образн', 'емоційно-образн', 'emotional-image'],
  transactional_analysis: ['транзактн', 'трансакційн', 'transactional'],
  coaching_icf: ['коучинг', 'коуч', 'coaching', 'icf'],
  group_goal_100: ['100 дней', 'группа 100 дней', 'мастермайнд', 'mastermind'],
  integrative: ['интегратив', 'інтегратив', 'integrative'],
};

/** Short synonyms that may run on into more letters. */
const OPEN_ENDED = new Set(['юнг', 'коуч']);

export interface MethodologyNames {
  slug: string;
  names: readonly string[];
}

const isWordChar = (ch: string | undefined) => ch !== undefined && /[\p{L}\p{N}]/u.test(ch);

function occurs(padded: string, synonym: string): boolean {
  const s = synonym.toLowerCase().replace(/ё/g, 'е');
  if (s === '') return false;
  let from = 0;
  for (;;) {
    const at = padded.indexOf(s, from);
    if (at < 0) return false;
    from = at + 1;
    if (isWordChar(padded[at - 1])) continue;
    if ([...s].length <= 4 && !OPEN_ENDED.has(s) && isWordChar(padded[at + s.length])) continue;
    return true;
  }
}

export function detectMethodology(text: string, methodologies: readonly MethodologyNames[]): string | null {
  const padded = ` ${text.toLowerCase().replace(/ё/g, 'е')} `;
  for (const m of methodologies) {
    const candidates = [...(METHODOLOGY_SYNONYMS[m.slug] ?? []), ...m.names.filter((n) => [...n.trim()].length >= 3)];
    if (candidates.some((c) => occurs(padded, c.trim()))) return m.slug;
  }
  return null;
}
