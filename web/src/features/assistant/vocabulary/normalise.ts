// How a typed or dictated line is made ready for the readers: politeness off, the verb in front.
import type { CompiledVocabulary } from './compile';
import { pageVocabulary, type Vocabulary } from './vocabulary';

const LEAD_PASSES = 8;
// Line breaks stay: a line that holds one is no command, and the readers must see it.
const BLANKS = /[^\S\r\n]+/gu;
const INITIAL_AT_END = /(?:^|[\s«"“”„])\p{L}\.$/u;
const WORD_PUNCT = /[.,!?:;…»"”]+$/u;

const wordKey = (w: string) => w.toLowerCase().replace(/ё/g, 'е').replace(WORD_PUNCT, '');

export function isVerb(word: string, vocab: Vocabulary = pageVocabulary): boolean {
  const v = vocab.current;
  const k = wordKey(word);
  return v.formToImperative.has(k) || v.otherVerbs.has(k);
}

export function isQuestionStart(word: string, vocab: Vocabulary = pageVocabulary): boolean {
  return vocab.current.questionStarts.has(wordKey(word));
}

function stripTail(text: string, v: CompiledVocabulary): string {
  return text.replace(v.tail, '');
}

function stripTrailingDots(text: string): string {
  if (INITIAL_AT_END.test(text)) return text;
  return text.replace(/[.\s]+$/u, '');
}

function stripLeads(text: string, v: CompiledVocabulary): string {
  let t = text;
  for (let pass = 0; pass < LEAD_PASSES; pass += 1) {
    const before = t;
    t = t.replace(v.lead, '');
    const help = v.helpLead.exec(t);
    if (help) {
      const rest = t.slice(help[0].length);
      const next = rest.split(/\s+/u)[0] ?? '';
      if (next !== '' && v.formToImperative.has(wordKey(next))) t = rest;
    }
    if (t === before) break;
  }
  return t;
}

function frontVerb(text: string, v: CompiledVocabulary): string {
  const words = text.split(' ');
  if (words.length === 0 || words[0] === '') return text;
  const isForm = (w: string) => v.formToImperative.has(wordKey(w));
  const isQuestion = (w: string) => v.questionStarts.has(wordKey(w));
  const first = wordKey(words[0]);
  const imperative = v.formToImperative.get(first);
  if (imperative !== undefined) {
    if (imperative !== first) words[0] = imperative + (WORD_PUNCT.exec(words[0])?.[0] ?? '');
    return words.join(' ');
  }
  if (isQuestion(words[0])) return text;
  for (let i = 1; i <= 2 && i < words.length; i += 1) {
    const before = words.slice(0, i);
    if (before.some((w) => isForm(w) || isQuestion(w))) return text;
    const k = wordKey(words[i]);
    const asImperative = v.verbForms.has(k) ? k : k.endsWith('те') && v.verbForms.has(k.slice(0, -2)) ? k.slice(0, -2) : null;
    if (asImperative !== null) {
      const rest = words.filter((_, j) => j !== i);
      return [asImperative, ...rest].join(' ');
    }
  }
  return text;
}

/** The normalised form of a request line; every reader of the assistant starts from it. */
export function normaliseRequest(line: string, vocab: Vocabulary = pageVocabulary): string {
  const v = vocab.current;
  let t = line.replace(/ё/g, 'е').replace(/Ё/g, 'Е').replace(BLANKS, ' ').trim();
  t = stripTail(t, v);
  t = stripTrailingDots(t);
  t = stripTail(t, v);
  t = stripLeads(t, v).trim();
  return frontVerb(t, v);
}
