// Table phrases to regular-expression source. Packs are downloaded data, so every character that is
// not one of the three phrase rules is escaped.

const SPECIAL = /[\\^$.*+?()[\]{}|/]/;
const APOSTROPHES = new Set(["'", '’', 'ʼ']);

/** A letter boundary, since `\b` knows only ASCII words. */
export const WORD_START = '(?<![\\p{L}\\p{N}])';
export const WORD_END = '(?![\\p{L}\\p{N}])';

/** "*" at the end: any letters; an apostrophe: any apostrophe; a blank run: one or more blanks. */
export function phraseSource(phrase: string): string {
  let body = phrase;
  let tail = '';
  if (body.endsWith('*')) {
    body = body.slice(0, -1);
    tail = '\\p{L}*';
  }
  let out = '';
  let blank = false;
  for (const ch of body) {
    if (/\s/u.test(ch)) {
      if (!blank) out += '\\s+';
      blank = true;
      continue;
    }
    blank = false;
    if (APOSTROPHES.has(ch)) out += "['’ʼ]";
    else if (SPECIAL.test(ch)) out += `\\${ch}`;
    else out += ch;
  }
  return out + tail;
}

/** One group of alternatives, the longest phrase first; an empty list matches nothing. */
export function alternation(phrases: readonly string[]): string {
  const list = [...new Set(phrases.filter((p) => p !== ''))].sort((a, b) => b.length - a.length);
  if (list.length === 0) return '(?!)';
  return `(?:${list.map(phraseSource).join('|')})`;
}

/** Alternatives as whole words. */
export function wordAlternation(phrases: readonly string[]): string {
  return `${WORD_START}${alternation(phrases)}${WORD_END}`;
}

export function regex(source: string, flags = 'iu'): RegExp {
  return new RegExp(source, flags);
}
