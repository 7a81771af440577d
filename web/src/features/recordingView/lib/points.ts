// Dictated text into note points: spoken list markers split it, and a single piece goes in at the cursor.
const SENTENCE_END = /[.!?…]$/u;

// Adverbs and phrases that open a point when a space or a punctuation mark follows.
const OPENERS = [
  'firstly', 'secondly', 'thirdly', 'next point', 'new point',
  'во-первых', 'во-вторых', 'в-третьих', 'следующий пункт', 'новый пункт',
  'по-перше', 'по-друге', 'по-третє', 'наступний пункт', 'новий пункт',
  'primeiramente', 'em primeiro lugar', 'em segundo lugar', 'em terceiro lugar', 'próximo ponto', 'novo ponto',
  'en primer lugar', 'en segundo lugar', 'en tercer lugar', 'siguiente punto', 'nuevo punto',
  'erstens', 'zweitens', 'drittens', 'nächster punkt', 'neuer punkt',
  'premièrement', 'deuxièmement', 'troisièmement', 'point suivant', 'nouveau point',
];
// Ordinals open a point only when a punctuation mark follows them directly.
const ORDINALS = [
  'first', 'second', 'third',
  'первое', 'второе', 'третье',
  'перше', 'друге', 'третє',
  'primeiro', 'segundo', 'terceiro',
  'primero', 'tercero',
  'erstes', 'zweites', 'drittes',
  'premier', 'deuxième', 'troisième',
];

const esc = (w: string) => w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/ /g, '\\s+');
const LEAD = '(?<=^|[.!?…]\\s*)';
const MARKER = new RegExp(
  `${LEAD}(?:(?:${OPENERS.map(esc).join('|')})(?=[\\s\\p{P}]|$)|(?:${ORDINALS.map(esc).join('|')})(?=\\p{P}))`,
  'giu',
);

function tidy(part: string): string {
  const t = part.replace(/^[\s\p{P}]+/u, '').trim();
  if (!t) return '';
  const first = Array.from(t)[0];
  return first.toLocaleUpperCase() + t.slice(first.length);
}

/** The points a dictation holds; one point unless at least two list markers were spoken. */
export function splitDictation(text: string): string[] {
  const marks = [...text.matchAll(MARKER)];
  if (marks.length < 2) {
    const one = tidy(text);
    return one ? [one] : [];
  }
  const parts: string[] = [text.slice(0, marks[0].index)];
  marks.forEach((m, i) => {
    const from = (m.index ?? 0) + m[0].length;
    parts.push(text.slice(from, i + 1 < marks.length ? marks[i + 1].index : text.length));
  });
  return parts.map(tidy).filter(Boolean);
}

export type DictationInsert = { kind: 'points'; parts: string[] } | { kind: 'text'; text: string; caret: number };

const isAbbreviation = (s: string) => /^\p{Lu}{2,}(?![\p{L}])/u.test(s);

/**
 * Where dictated parts go: several parts into an empty field (or no field) become points; otherwise one
 * run of sentences is inserted at the cursor, fitted to the text around it.
 */
export function insertDictation(field: string | null, cursor: number, parts: string[]): DictationInsert {
  if (parts.length === 0) return { kind: 'text', text: field ?? '', caret: cursor };
  if (field === null || (field.trim() === '' && parts.length > 1)) return { kind: 'points', parts };
  const at = Math.max(0, Math.min(cursor, field.length));
  const before = field.slice(0, at);
  const after = field.slice(at);
  let run = parts.reduce((acc, p, i) => (i === 0 ? p : `${acc}${SENTENCE_END.test(acc) ? ' ' : '. '}${p}`), '');
  if (before.trim() !== '' && !SENTENCE_END.test(before.trimEnd()) && !isAbbreviation(run)) {
    const first = Array.from(run)[0];
    run = first.toLocaleLowerCase() + run.slice(first.length);
  }
  if (after.trim() !== '') run = run.replace(/[.!?…]+$/u, '');
  const lead = before !== '' && !/\s$/u.test(before) ? ' ' : '';
  const trail = after !== '' && !/^[\s\p{P}]/u.test(after) ? ' ' : '';
  const inserted = `${lead}${run}${trail}`;
  return { kind: 'text', text: before + inserted + after, caret: before.length + lead.length + run.length };
}
