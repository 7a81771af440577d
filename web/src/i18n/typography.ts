// Binds short words to the word after them so they never end a line.

const SHORT_WORD = /(?<=^|[\s(«"“”„'’—–-])([\p{L}\p{N}]{1,3}) (?=\S)/gu;

export function bindShortWords(text: string): string {
  return text.replace(SHORT_WORD, '$1\u00A0');
}

/** Applies the pass to every string, array element, nested value and function result. */
export function typeset<T>(value: T): T {
  if (typeof value === 'string') return bindShortWords(value) as T;
  if (Array.isArray(value)) return value.map((v) => typeset(v)) as T;
  if (typeof value === 'function') {
    const fn = value as unknown as (...args: unknown[]) => unknown;
    return ((...args: unknown[]) => typeset(fn(...args))) as T;
  }
  if (value && typeof value === 'object') {
    const out: Record<string, unknown> = {};
    for (const [k, v] of Object.entries(value)) out[k] = typeset(v);
    return out as T;
  }
  return value;
}
