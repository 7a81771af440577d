// Small helpers the grammar steps share: phrase lists to regular expressions, Unicode-aware.
import { alternation, phraseSource, WORD_END, WORD_START } from '../vocabulary/phrase';

export { WORD_END, WORD_START };

/** Alternatives written in table notation ("стем*", blanks, apostrophes), longest first. */
export const any = (...phrases: string[]): string => alternation(phrases);

/** Alternatives as whole words. */
export const words = (...phrases: string[]): string => `${WORD_START}${alternation(phrases)}${WORD_END}`;

/** Any apostrophe. */
export const AP = "['’ʼ]";

/** An optional run of blanks and closing punctuation at the end of a line. */
export const END = '[\\s.!?…]*$';

/** Compiles a pattern, case-insensitive and Unicode-aware; blanks in the source stand for `\s+`. */
export function re(source: string): RegExp {
  return new RegExp(source.replace(/ /g, '\\s+'), 'iu');
}

/** A whole line made of the given pattern. */
export function line(source: string): RegExp {
  return re(`^${source}${END}`);
}

export function literal(phrase: string): string {
  return phraseSource(phrase);
}

/** Lower case with "ё" read as "е", for comparisons. */
export function fold(text: string): string {
  return text.toLowerCase().replace(/ё/g, 'е');
}

/** Surrounding quotes of any kind removed. */
export function unquote(text: string): string {
  const t = text.trim();
  const m = /^(?:«([^»]*)»|"([^"]*)"|“([^”]*)”|„([^“”]*)[“”]|'([^']*)')$/u.exec(t);
  if (!m) return t;
  return (m[1] ?? m[2] ?? m[3] ?? m[4] ?? m[5] ?? '').trim();
}

export function wordCount(text: string): number {
  const t = text.trim();
  return t === '' ? 0 : t.split(/\s+/u).length;
}
