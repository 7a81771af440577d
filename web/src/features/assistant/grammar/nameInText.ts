// A client's name inside free text ("перенеси Велну на четверг"), cut out with its preposition.

const PREPOSITIONS = new Set(['с', 'со', 'з', 'із', 'зі', 'у', 'для', 'with', 'to', 'for', 'a', 'com', 'con', 'avec', 'mit', 'para', 'pour', 'für']);
const QUOTED_PART = /«([^»]+)»|"([^"]+)"|“([^”]+)”/gu;
const EDGE_PUNCT = /^[^\p{L}\p{N}]+|[^\p{L}\p{N}]+$/gu;

export interface NameHit {
  /** The name as found; a quoted name keeps « » around it. */
  phrase: string;
  /** The text without the name and a preposition right before it. */
  text: string;
}

const isCapitalised = (w: string) => {
  const c = w.replace(EDGE_PUNCT, '');
  return c !== '' && /^\p{Lu}/u.test(c);
};

function cut(text: string, start: number, end: number): string {
  const before = text.slice(0, start).replace(/\s+$/u, '');
  const after = text.slice(end);
  const lastSpace = before.lastIndexOf(' ');
  const prev = before.slice(lastSpace + 1);
  const head = PREPOSITIONS.has(prev.toLowerCase()) ? before.slice(0, lastSpace + 1) : before;
  return `${head.trimEnd()} ${after.trimStart()}`.replace(/\s+/gu, ' ').trim();
}

export function nameInText(text: string, isClient: (phrase: string) => boolean): NameHit | null {
  for (const m of text.matchAll(QUOTED_PART)) {
    const inner = (m[1] ?? m[2] ?? m[3] ?? '').trim();
    if (inner !== '' && isClient(`«${inner}»`)) {
      return { phrase: `«${inner}»`, text: cut(text, m.index ?? 0, (m.index ?? 0) + m[0].length) };
    }
  }
  const spans: Array<{ word: string; start: number; end: number }> = [];
  for (const m of text.matchAll(/\S+/gu)) spans.push({ word: m[0], start: m.index ?? 0, end: (m.index ?? 0) + m[0].length });
  for (let i = 0; i < spans.length; i += 1) {
    if (!isCapitalised(spans[i].word)) continue;
    const clean = (k: number) => spans[k].word.replace(EDGE_PUNCT, '');
    const trailing = (k: number) => spans[k].word.length - spans[k].word.replace(/[^\p{L}\p{N}.]+$/u, '').length;
    if (i + 1 < spans.length && isCapitalised(spans[i + 1].word)) {
      const two = `${clean(i)} ${clean(i + 1)}`;
      if (isClient(two)) return { phrase: two, text: cut(text, spans[i].start, spans[i + 1].end - trailing(i + 1)) };
    }
    const one = clean(i);
    if (isClient(one)) return { phrase: one, text: cut(text, spans[i].start, spans[i].end - trailing(i)) };
  }
  return null;
}
