// Builds every matcher the assistant's readers need from one set of tables.
import { type KeyedTableName, type Tables, normaliseLine, parseKeyed } from './tables';
import { alternation, regex } from './phrase';

export type WriteTopic = 'idea' | 'problem';

export interface WritePhrase {
  phrase: string;
  topic: WriteTopic | null;
  loose: boolean;
}

export interface CompiledVocabulary {
  tables: Tables;
  /** A lead phrase at the start with what follows it. */
  lead: RegExp;
  helpLead: RegExp;
  tail: RegExp;
  questionStarts: ReadonlySet<string>;
  otherVerbs: ReadonlySet<string>;
  verbForms: ReadonlyMap<string, readonly string[]>;
  formToImperative: ReadonlyMap<string, string>;
  /** Every write-to-maker line, longest first. */
  writePhrases: readonly WritePhrase[];
  keyed: Readonly<Record<KeyedTableName, ReadonlyMap<string, readonly string[]>>>;
}

const WRITE_TABLES: Array<[keyof Tables, WriteTopic | null, boolean]> = [
  ['write_orvik_idea_loose', 'idea', true],
  ['write_orvik_idea_strict', 'idea', false],
  ['write_orvik_problem_loose', 'problem', true],
  ['write_orvik_problem_strict', 'problem', false],
  ['write_orvik_any_loose', null, true],
  ['write_orvik_any_strict', null, false],
];

const lines = (list: readonly string[]) => list.map(normaliseLine).filter((l) => l !== '');

function verbMaps(list: readonly string[]): { forms: Map<string, string[]>; toImperative: Map<string, string> } {
  const forms = parseKeyed(list);
  const toImperative = new Map<string, string>();
  for (const [imperative, others] of forms) {
    toImperative.set(imperative, imperative);
    for (const f of others) toImperative.set(f, imperative);
    toImperative.set(`${imperative}те`, imperative);
    if (imperative.endsWith('и')) toImperative.set(`${imperative.slice(0, -1)}іть`, imperative);
  }
  return { forms, toImperative };
}

export function compileVocabulary(tables: Tables): CompiledVocabulary {
  const { forms, toImperative } = verbMaps(tables.verb_forms);
  const writePhrases: WritePhrase[] = [];
  for (const [name, topic, loose] of WRITE_TABLES) {
    for (const phrase of lines(tables[name])) writePhrases.push({ phrase, topic, loose });
  }
  writePhrases.sort((a, b) => b.phrase.length - a.phrase.length);
  return {
    tables,
    lead: regex(`^${alternation(lines(tables.lead))}(?:\\s*[,!:—-]\\s*|\\s+)`),
    helpLead: regex(`^${alternation(lines(tables.help_lead))}(?:\\s*[,:]\\s*|\\s+)`),
    tail: regex(`\\s*,?\\s+${alternation(lines(tables.tail))}[\\s!?…]*$`),
    questionStarts: new Set(lines(tables.question_start)),
    otherVerbs: new Set(lines(tables.other_verbs)),
    verbForms: forms,
    formToImperative: toImperative,
    writePhrases,
    keyed: {
      weekdays: parseKeyed(tables.weekdays),
      months: parseKeyed(tables.months),
      relative_days: parseKeyed(tables.relative_days),
      time_words: parseKeyed(tables.time_words),
      sched_words: parseKeyed(tables.sched_words),
      app_words: parseKeyed(tables.app_words),
    },
  };
}
