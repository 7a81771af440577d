// The built-in vocabulary: 18 tables kept as data files, one line per entry, in the order given.
import lead from './tables/lead.json';
import helpLead from './tables/help_lead.json';
import tail from './tables/tail.json';
import questionStart from './tables/question_start.json';
import otherVerbs from './tables/other_verbs.json';
import verbForms from './tables/verb_forms.json';
import ideaLoose from './tables/write_orvik_idea_loose.json';
import ideaStrict from './tables/write_orvik_idea_strict.json';
import problemLoose from './tables/write_orvik_problem_loose.json';
import problemStrict from './tables/write_orvik_problem_strict.json';
import anyLoose from './tables/write_orvik_any_loose.json';
import anyStrict from './tables/write_orvik_any_strict.json';
import weekdays from './tables/weekdays.json';
import months from './tables/months.json';
import relativeDays from './tables/relative_days.json';
import timeWords from './tables/time_words.json';
import schedWords from './tables/sched_words.json';
import appWords from './tables/app_words.json';

export const TABLE_NAMES = [
  'lead',
  'help_lead',
  'tail',
  'question_start',
  'other_verbs',
  'verb_forms',
  'write_orvik_idea_loose',
  'write_orvik_idea_strict',
  'write_orvik_problem_loose',
  'write_orvik_problem_strict',
  'write_orvik_any_loose',
  'write_orvik_any_strict',
  'weekdays',
  'months',
  'relative_days',
  'time_words',
  'sched_words',
  'app_words',
] as const;

export type TableName = (typeof TABLE_NAMES)[number];
export type KeyedTableName = 'weekdays' | 'months' | 'relative_days' | 'time_words' | 'sched_words' | 'app_words';
export const KEYED_TABLES: ReadonlySet<TableName> = new Set<TableName>(['weekdays', 'months', 'relative_days', 'time_words', 'sched_words', 'app_words']);

export type Tables = Readonly<Record<TableName, readonly string[]>>;

export const BUILT_IN_TABLES: Tables = Object.freeze({
  lead,
  help_lead: helpLead,
  tail,
  question_start: questionStart,
  other_verbs: otherVerbs,
  verb_forms: verbForms,
  write_orvik_idea_loose: ideaLoose,
  write_orvik_idea_strict: ideaStrict,
  write_orvik_problem_loose: problemLoose,
  write_orvik_problem_strict: problemStrict,
  write_orvik_any_loose: anyLoose,
  write_orvik_any_strict: anyStrict,
  weekdays,
  months,
  relative_days: relativeDays,
  time_words: timeWords,
  sched_words: schedWords,
  app_words: appWords,
});

export function isTableName(name: string): name is TableName {
  return (TABLE_NAMES as readonly string[]).includes(name);
}

/** Trimmed, lower-cased, "ё" read as "е": the form every table line is compared in. */
export function normaliseLine(line: string): string {
  return line.trim().toLowerCase().replace(/ё/g, 'е');
}

/** Key → forms of a keyed table; lines without a key or without forms are skipped. */
export function parseKeyed(lines: readonly string[]): Map<string, string[]> {
  const out = new Map<string, string[]>();
  for (const raw of lines) {
    const colon = raw.indexOf(':');
    if (colon <= 0) continue;
    const key = normaliseLine(raw.slice(0, colon));
    const forms = raw
      .slice(colon + 1)
      .split(',')
      .map(normaliseLine)
      .filter((f) => f !== '');
    if (key === '' || forms.length === 0) continue;
    out.set(key, forms);
  }
  return out;
}
