// The personal vocabulary: which typed terms may be added.
export const VOCAB_MAX_TERMS = 100;
export const VOCAB_MIN_LENGTH = 2;
export const VOCAB_MAX_LENGTH = 24;

/** The client-name words: lower-cased names split at blanks, words of two characters or more. */
export function nameWords(names: readonly string[]): Set<string> {
  const out = new Set<string>();
  for (const n of names) for (const w of n.toLowerCase().split(/\s+/)) if (w.length >= 2) out.add(w);
  return out;
}

export type VocabCheck = { ok: true; term: string } | { ok: false; reason: 'too_short' | 'full' | 'client_name' };

/** A typed term: trimmed, at least 2 characters, room left, no word of a client's name; cut to 24. */
export function checkTerm(typed: string, count: number, names: ReadonlySet<string>): VocabCheck {
  const term = typed.trim();
  if (term.length < VOCAB_MIN_LENGTH) return { ok: false, reason: 'too_short' };
  if (count >= VOCAB_MAX_TERMS) return { ok: false, reason: 'full' };
  if (term.toLowerCase().split(/\s+/).some((w) => names.has(w))) return { ok: false, reason: 'client_name' };
  return { ok: true, term: term.slice(0, VOCAB_MAX_LENGTH) };
}
