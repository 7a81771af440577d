// A recap point's text: a little inline markdown, a trailing hypothesis mark and a status chip.

export type StatusKind = 'done' | 'active' | 'none' | 'alert' | 'info' | 'strong';
export type Inline =
  | { kind: 'text'; text: string }
  | { kind: 'bold' | 'italic' | 'strike' | 'underline'; children: Inline[] }
  | { kind: 'link'; href: string | null; children: Inline[] };

export interface PointText {
  inline: Inline[];
  hypothesis: boolean;
  status: { word: string; kind: StatusKind } | null;
}

const HYPOTHESIS = /\s*\((?:hypothesis|гипотеза|гіпотеза|hipótesis|hipotesis|hipótese|hipotese|hypothèse|hypothese|hypothese)\)\s*[.!]?\s*$/iu;
const STATUS = /\s*\(([^()]{2,20})\)\s*[.!]?\s*$/u;

const STATUS_WORDS: Array<[StatusKind, RegExp]> = [
  ['alert', /^(?:выраженность|виразність|severity|intensity)\s.*\d/iu],
  ['none', /^(?:нет сдвига|без сдвига|застрял[аи]?|новая|новий|нова|немає зсуву|no shift|stuck|new)$/iu],
  ['done', /^(?:выполнено|сдвиг|преодолено|сделано|виконано|зсув|подолано|done|completed|shift|overcome)$/iu],
  ['active', /^(?:в процессе|частично|на паузе|в роботі|частково|на паузі|in progress|partly|partial|paused)$/iu],
  ['info', /^(?:устойчиво|стійко|stable|steady)$/iu],
  ['strong', /^(?:высокая уверенность|висока впевненість|high confidence)$/iu],
];

export function statusKind(word: string): StatusKind | null {
  const w = word.trim();
  for (const [kind, r] of STATUS_WORDS) if (r.test(w)) return kind;
  return null;
}

/** Only http, https and mailto links open; anything else (javascript:, data:, relative) is inert. */
export function safeHref(raw: string): string | null {
  const t = raw.trim();
  try {
    const u = new URL(t);
    return u.protocol === 'http:' || u.protocol === 'https:' || u.protocol === 'mailto:' ? u.href : null;
  } catch {
    return null;
  }
}

const MARKS: Array<[RegExp, 'bold' | 'italic' | 'strike' | 'underline']> = [
  [/^\*\*([^*]+?)\*\*/u, 'bold'],
  [/^__([^_]+?)__/u, 'underline'],
  [/^~~([^~]+?)~~/u, 'strike'],
  [/^\*([^*]+?)\*/u, 'italic'],
  [/^_([^_]+?)_/u, 'italic'],
];
const LINK = /^\[([^\]]+)\]\(([^)\s]+)\)/u;

export function parseInline(text: string): Inline[] {
  const out: Inline[] = [];
  let plain = '';
  const flush = () => {
    if (plain) out.push({ kind: 'text', text: plain });
    plain = '';
  };
  let i = 0;
  while (i < text.length) {
    const rest = text.slice(i);
    const link = LINK.exec(rest);
    if (link) {
      flush();
      out.push({ kind: 'link', href: safeHref(link[2]), children: parseInline(link[1]) });
      i += link[0].length;
      continue;
    }
    const mark = MARKS.find(([r]) => r.test(rest));
    if (mark) {
      const m = mark[0].exec(rest)!;
      flush();
      out.push({ kind: mark[1], children: parseInline(m[1]) });
      i += m[0].length;
      continue;
    }
    plain += text[i];
    i += 1;
  }
  flush();
  return out;
}

export function parsePointText(text: string): PointText {
  let t = text.trim();
  let hypothesis = false;
  if (HYPOTHESIS.test(t)) {
    hypothesis = true;
    t = t.replace(HYPOTHESIS, '');
  }
  let status: PointText['status'] = null;
  const s = STATUS.exec(t);
  if (s) {
    const kind = statusKind(s[1]);
    if (kind) {
      status = { word: s[1].trim(), kind };
      t = t.replace(STATUS, '');
    }
  }
  return { inline: parseInline(t), hypothesis, status };
}
