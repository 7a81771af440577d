// Answer text → blocks of inline tokens, by hand, so that nothing of the text is ever read as HTML.
// Citation marks, the hypothesis mark, bold, «quotes» and links are the only structure.
import { safeHref } from '../recap/pointText';

export type Inline =
  | { t: 'text'; text: string }
  | { t: 'bold'; children: Inline[] }
  | { t: 'quote'; children: Inline[] }
  | { t: 'cite'; ref: string }
  | { t: 'link'; href: string; text: string }
  | { t: 'hyp'; children: Inline[] };

export type Block = { kind: 'p'; inlines: Inline[] } | { kind: 'ul' | 'ol'; start: number; items: Inline[][] };

const CITE = String.raw`\[(?:[tFP]\d+|S\d+(?:\.[nf]?\d+|[nf]\d+|:t\d+)?)\]`;
const CITE_RE = new RegExp(CITE, 'y');
const HYP = '[hyp]';
const PARTIAL_MARK = /\[(?:[tFPS](?:[\d.:nft]*)|h(?:y(?:p)?)?)?$/;
const SEE_WORD = new RegExp(String.raw`(?:[,;]\s*)?(\(\s*)?(?:см\.?|ср\.?|cf\.|see\.|ver\.|voir\.|vgl\.)\s*(?=${CITE})`, 'giu');
const SENTENCE_END = /[.!?…](?=\s)|\n/g;

/** A streamed text without a half-written mark at its end. */
export function hidePartialMark(text: string): string {
  return text.replace(PARTIAL_MARK, '');
}

/** Drops see-words before citations; a bracket they opened loses its first closing bracket within six pieces. */
export function dropSeeWords(text: string): string {
  const drop = new Set<number>();
  SEE_WORD.lastIndex = 0;
  let m: RegExpExecArray | null;
  while ((m = SEE_WORD.exec(text))) {
    const end = m.index + m[0].length;
    for (let k = m.index; k < end; k++) drop.add(k);
    if (!m[1]) continue;
    const pieces = /\[[^\]\s]*\]|\s+|[^\s[\]()]+|[()[\]]/g;
    pieces.lastIndex = end;
    for (let n = 0; n < 6; n++) {
      const p = pieces.exec(text);
      if (!p) break;
      if (p[0] === ')') {
        drop.add(p.index);
        break;
      }
    }
  }
  if (!drop.size) return text;
  let out = '';
  for (let k = 0; k < text.length; k++) if (!drop.has(k)) out += text[k];
  return out;
}

function pushText(into: Inline[], text: string): void {
  if (!text) return;
  const last = into.at(-1);
  if (last?.t === 'text') last.text += text;
  else into.push({ t: 'text', text });
}

/** Inline tokens of one stretch of text. */
export function inlineTokens(text: string, free: boolean): Inline[] {
  const out: Inline[] = [];
  let i = 0;
  while (i < text.length) {
    const ch = text[i];
    if (ch === '[') {
      CITE_RE.lastIndex = i;
      const cm = CITE_RE.exec(text);
      if (cm) {
        const last = out.at(-1);
        if (last?.t === 'text') last.text = last.text.replace(/[ \t]+$/, '');
        out.push({ t: 'cite', ref: cm[0].slice(1, -1) });
        i += cm[0].length;
        continue;
      }
      const link = /^\[([^\]\n]+)\]\(([^)\s]+)\)/.exec(text.slice(i));
      if (link) {
        const href = safeHref(link[2]);
        if (href) out.push({ t: 'link', href, text: link[1] });
        else pushText(out, link[1]);
        i += link[0].length;
        continue;
      }
    }
    if (text.startsWith('**', i)) {
      const end = text.indexOf('**', i + 2);
      if (end > i + 2) {
        out.push({ t: 'bold', children: inlineTokens(text.slice(i + 2, end), free) });
        i = end + 2;
        continue;
      }
    }
    if (free && ch === '«') {
      const end = text.indexOf('»', i + 1);
      if (end > i) {
        out.push({ t: 'quote', children: inlineTokens(text.slice(i, end + 1), false) });
        i = end + 1;
        continue;
      }
    }
    if (text.startsWith('http://', i) || text.startsWith('https://', i) || text.startsWith('mailto:', i)) {
      const m = /^\S+/.exec(text.slice(i))![0].replace(/[.,;:!?»)]+$/, '');
      const href = safeHref(m);
      if (href) {
        out.push({ t: 'link', href, text: m });
        i += m.length;
        continue;
      }
    }
    pushText(out, ch);
    i += 1;
  }
  return out;
}

/** Inline tokens of a block's text, with each hypothesis mark wrapping the sentence before it. */
function blockInlines(text: string, free: boolean): Inline[] {
  const out: Inline[] = [];
  let from = 0;
  for (let at = text.indexOf(HYP); at >= 0; at = text.indexOf(HYP, from)) {
    const before = text.slice(from, at);
    let start = 0;
    SENTENCE_END.lastIndex = 0;
    let m: RegExpExecArray | null;
    while ((m = SENTENCE_END.exec(before))) if (m.index + 1 < before.trimEnd().length) start = m.index + 1;
    const lead = before.slice(0, start);
    const sentence = before.slice(start);
    out.push(...inlineTokens(lead, free));
    if (sentence.trimEnd().endsWith(':')) out.push(...inlineTokens(sentence, free));
    else {
      const space = /^\s*/.exec(sentence)![0];
      pushText(out, space);
      out.push({ t: 'hyp', children: inlineTokens(sentence.slice(space.length).trimEnd(), free) });
    }
    from = at + HYP.length;
  }
  out.push(...inlineTokens(text.slice(from), free));
  return out;
}

const BULLET = /^(?:[-•–]|\*(?!\*))\s+(.*)$/;
const NUMBER = /^(\d{1,2})[.)]\s+(.*)$/;

export function answerBlocks(raw: string, opts: { streaming?: boolean; free?: boolean } = {}): Block[] {
  const free = !!opts.free;
  const text = dropSeeWords(opts.streaming ? hidePartialMark(raw) : raw);
  const blocks: Block[] = [];
  let list: Extract<Block, { kind: 'ul' | 'ol' }> | null = null;
  let lastItem: string[] | null = null;
  const items: string[][] = [];
  const flushList = () => {
    if (list) list.items = items.splice(0).map((lines) => blockInlines(lines.join('\n'), free));
    list = null;
    lastItem = null;
  };
  for (const line of text.split('\n')) {
    if (!line.trim()) {
      flushList();
      continue;
    }
    const bullet = BULLET.exec(line.trimStart());
    const number = NUMBER.exec(line.trimStart());
    const indented = /^\s/.test(line);
    if (lastItem && indented && !bullet && !number) {
      lastItem.push(line.trim());
      continue;
    }
    if (bullet || number) {
      const kind = bullet ? 'ul' : 'ol';
      if (!list || list.kind !== kind) {
        flushList();
        const n = number ? Number(number[1]) : 1;
        list = { kind, start: n > 1 ? n : 1, items: [] };
        blocks.push(list);
      }
      lastItem = [(bullet ? bullet[1] : number![2]).trim()];
      items.push(lastItem);
      continue;
    }
    flushList();
    blocks.push({ kind: 'p', inlines: blockInlines(line.trim(), free) });
  }
  flushList();
  return blocks;
}

/** Which blocks show of a long answer: list items count against a budget of five. */
export function budgetBlocks(blocks: Block[], expanded: boolean): { blocks: Block[]; hidden: number } {
  let left = 5;
  const shown: Block[] = [];
  for (let i = 0; i < blocks.length; i++) {
    const b = blocks[i];
    if (b.kind === 'p') {
      shown.push(b);
      left -= 1;
      continue;
    }
    if (b.items.length <= left) {
      shown.push(b);
      left -= b.items.length;
      continue;
    }
    const keep = Math.max(0, left);
    const rest = blocks.slice(i + 1).reduce((n, x) => n + (x.kind === 'p' ? 1 : x.items.length), 0);
    const hidden = b.items.length - keep + rest;
    if (hidden < 2 || expanded) return { blocks, hidden: expanded && hidden >= 2 ? hidden : 0 };
    if (keep) shown.push({ ...b, items: b.items.slice(0, keep) });
    return { blocks: shown, hidden };
  }
  return { blocks, hidden: 0 };
}

/** Numbers citations by the first appearance of their reference. */
export function citationNumbers(blocks: Block[]): Map<string, number> {
  const order = new Map<string, number>();
  const walk = (xs: Inline[]) => {
    for (const x of xs) {
      if (x.t === 'cite' && !order.has(x.ref)) order.set(x.ref, order.size + 1);
      if ('children' in x) walk(x.children);
    }
  };
  for (const b of blocks) {
    if (b.kind === 'p') walk(b.inlines);
    else b.items.forEach(walk);
  }
  return order;
}

const SAFE_ID = /^[A-Za-z0-9_-]{1,128}$/;

/** The session page of a cited turn; null when the ids are not plain ids. */
export function citationPath(sessionId: string | undefined, segmentId: string | undefined): string | null {
  if (!sessionId || !SAFE_ID.test(sessionId)) return null;
  const turn = segmentId ? `&turn=${encodeURIComponent(segmentId)}` : '';
  return `/sessions/${sessionId}?tab=transcript${turn}`;
}
