// Ranking and highlighting of palette rows as the user types; tuned for Russian word endings.

export function normalize(text: string): string {
  return text.toLowerCase().replace(/\u00a0/g, ' ');
}

/** For highlights only: "ё" and "е" are the same letter. */
function normalizeForMarks(text: string): string {
  return normalize(text).replace(/ё/g, 'е');
}

const WORD_BREAK_BEFORE = new Set([' ', '\t', '\n', '-', '_', '/', '.', ',']);

/** Score of a text against a non-empty query, or null when it does not match. */
export function scoreText(text: string, query: string): number | null {
  const t = normalize(text);
  const q = normalize(query);
  if (q === '') return null;
  if (t.startsWith(q)) return 1000;
  const p = t.indexOf(q);
  if (p > 0) return WORD_BREAK_BEFORE.has(t[p - 1]) ? 800 - p : 500 - p;
  const positions = subsequence(t, q);
  if (!positions) return null;
  return 100 - (positions[positions.length - 1] - positions[0]);
}

/** Positions of the query's characters found in order in the text, or null. */
function subsequence(text: string, query: string): number[] | null {
  const out: number[] = [];
  let from = 0;
  for (const ch of query) {
    const at = text.indexOf(ch, from);
    if (at < 0) return null;
    out.push(at);
    from = at + ch.length;
  }
  return out;
}

export interface Scored {
  label: string;
  description?: string;
  keywords?: string[];
}

export function scoreItem(item: Scored, query: string): number | null {
  let best: number | null = null;
  for (const text of [item.label, item.description ?? '', ...(item.keywords ?? [])]) {
    if (!text) continue;
    const s = scoreText(text, query);
    if (s !== null && (best === null || s > best)) best = s;
  }
  return best;
}

/** Items that match, best first; the sort is stable so equal scores keep the caller's order. */
export function rankItems<T extends Scored>(items: T[], query: string): T[] {
  return items
    .map((item, i) => ({ item, i, s: scoreItem(item, query) }))
    .filter((x): x is { item: T; i: number; s: number } => x.s !== null)
    .sort((a, b) => b.s - a.s || a.i - b.i)
    .map((x) => x.item);
}

const RU_ENDINGS = [
  'иями', 'ями', 'ами', 'иях', 'ях', 'ах', 'ией', 'ием', 'ого', 'его', 'ому', 'ему', 'ыми', 'ими',
  'ов', 'ев', 'ей', 'ой', 'ом', 'ем', 'ам', 'ям', 'ую', 'юю', 'ая', 'яя', 'ое', 'ее', 'ые', 'ие',
  'ый', 'ий', 'ых', 'их', 'ть', 'а', 'я', 'о', 'е', 'ы', 'и', 'у', 'ю', 'ь', 'й',
];

/** The word without its first matching ending, when at least 3 letters remain; else null. */
export function stem(word: string): string | null {
  for (const end of RU_ENDINGS) {
    if (word.endsWith(end)) {
      const rest = word.slice(0, -end.length);
      return rest.length >= 3 ? rest : null;
    }
  }
  return null;
}

export type Range = [start: number, end: number];

const WORD = /[\p{L}\p{N}]+/gu;

function words(text: string): Array<{ word: string; at: number }> {
  return [...text.matchAll(WORD)].map((m) => ({ word: m[0], at: m.index ?? 0 }));
}

/** Ranges of the text to mark as matching the query (end exclusive), merged and in order. */
export function highlightRanges(text: string, query: string, fuzzy = true): Range[] {
  const t = normalizeForMarks(text);
  const q = normalizeForMarks(query).trim();
  if (q === '' || t === '') return [];
  const whole = t.indexOf(q);
  if (whole >= 0) return [[whole, whole + q.length]];

  const queryWords = words(q)
    .map((w) => w.word)
    .filter((w) => w.length >= 2);
  const prefixes = queryWords.flatMap((w) => {
    const s = stem(w);
    return s && s.length >= 3 ? [w, s] : [w];
  });
  const marked: Range[] = [];
  for (const { word, at } of words(t)) {
    const hit = prefixes.filter((p) => word.startsWith(p)).sort((a, b) => b.length - a.length)[0];
    if (hit) marked.push([at, at + hit.length]);
  }
  if (marked.length > 0) return marked;
  if (!fuzzy) return [];

  const positions = subsequence(t, q.replace(/\s+/g, ''));
  if (!positions) return [];
  const first = positions[0];
  const last = positions[positions.length - 1];
  if (words(t).length > 4 && /\s/.test(t.slice(first, last + 1))) return [];
  const runs: Range[] = [];
  for (const p of positions) {
    const prev = runs[runs.length - 1];
    if (prev && prev[1] === p) prev[1] = p + 1;
    else runs.push([p, p + 1]);
  }
  return runs;
}

/** The keyword worth showing beside a label: the best one, when it scores higher than the label. */
export function annotatedKeyword(item: Scored, query: string): string | null {
  if (item.description || !item.keywords || query.trim() === '') return null;
  const bare = (s: string) => normalize(s).normalize('NFD').replace(/\p{M}/gu, '');
  const label = bare(item.label);
  const labelScore = scoreText(item.label, query) ?? -Infinity;
  let best: { k: string; s: number } | null = null;
  for (const k of item.keywords) {
    if (k.includes('/') || label.includes(bare(k))) continue;
    const s = scoreText(k, query);
    if (s !== null && (!best || s > best.s)) best = { k, s };
  }
  return best && best.s > labelScore ? best.k : null;
}
