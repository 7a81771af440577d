// A short readable cut of an episode's text, made of whole sentences where they fit.

const SENTENCE_RE = /[^.?!…]*[.?!…]+|[^.?!…]+$/g;
const STARTS_CAPITAL_RE = /^[«"(]?[A-ZА-ЯЁІЇЄҐ]/;

function cutAtBlank(text: string, max: number): string {
  const room = Math.max(1, max - 1);
  const blank = text.lastIndexOf(' ', room);
  return `${text.slice(0, blank > 0 ? blank : room)}…`;
}

export function excerpt(text: string, max = 200, fromEnd = true): string {
  const folded = text.replace(/\s+/g, ' ').trim();
  if (!folded) return '';
  const all = (folded.match(SENTENCE_RE) ?? []).map((s) => s.trim()).filter(Boolean);
  // A first sentence that starts in lower case is the tail of something cut off before.
  const dropFirst = all.length > 1 && !STARTS_CAPITAL_RE.test(all[0]);
  const indexed = all.map((s, i) => ({ s, i })).filter(({ i }) => !(dropFirst && i === 0));
  const full = indexed.filter(({ s }) => s.split(' ').length >= 2);
  const pool = full.length ? full : indexed;

  const taken: typeof pool = [];
  const order = fromEnd ? [...pool].reverse() : pool;
  for (const item of order) {
    const next = fromEnd ? [item, ...taken] : [...taken, item];
    const lead = fromEnd && next[0].i > 0 ? 1 : 0;
    if (next.map((x) => x.s).join(' ').length + lead > max) break;
    taken.splice(0, taken.length, ...next);
  }
  if (taken.length === 0) taken.push(order[0]);
  const lead = fromEnd && taken[0].i > 0 ? '…' : '';
  const joined = taken.map((x) => x.s).join(' ');
  if (joined.length + lead.length <= max) return lead + joined;
  return lead + cutAtBlank(joined, max - lead.length);
}

/** An episode's three texts as shown: what led up to it ends, what follows starts. */
export function episodeTexts(e: { before: string; you: string; after: string }): { before: string; you: string; after: string } {
  return { before: excerpt(e.before, 160, true), you: excerpt(e.you, 220, false), after: excerpt(e.after, 160, false) };
}
