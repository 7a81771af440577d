// Joins class names; of two utility classes that set the same thing, the later one wins.

export type ClassValue = string | number | false | null | undefined | ClassValue[] | Record<string, boolean | null | undefined>;

function collect(value: ClassValue, out: string[]): void {
  if (!value) return;
  if (Array.isArray(value)) {
    for (const v of value) collect(v, out);
  } else if (typeof value === 'object') {
    for (const [name, on] of Object.entries(value)) if (on) out.push(...name.split(/\s+/).filter(Boolean));
  } else {
    out.push(...String(value).split(/\s+/).filter(Boolean));
  }
}

const DISPLAY = new Set(['block', 'inline-block', 'inline', 'flex', 'inline-flex', 'grid', 'inline-grid', 'contents', 'hidden', 'table']);
const POSITION = new Set(['static', 'fixed', 'absolute', 'relative', 'sticky']);
const TEXT_SIZE = /^text-(xs|sm|base|lg|[2-9]?xl|\[\d.*(px|rem|em)\])$/;
const TEXT_ALIGN = /^text-(left|center|right|justify|start|end)$/;
const FONT_WEIGHT = /^font-(thin|extralight|light|normal|medium|semibold|bold|extrabold|black)$/;
// Box sides: a shorthand also covers the sides that came before it.
const SIDES: Record<string, string[]> = { '': ['x', 'y', 't', 'r', 'b', 'l', 's', 'e'], x: ['l', 'r', 's', 'e'], y: ['t', 'b'] };
const SPACED = /^(-?)(p|m)([xytrbl se]?)-(.+)$/;

interface Parsed {
  group: string;
  covers: string[];
}

function parse(base: string): Parsed | null {
  if (DISPLAY.has(base)) return { group: 'display', covers: [] };
  if (POSITION.has(base)) return { group: 'position', covers: [] };
  if (TEXT_SIZE.test(base)) return { group: 'text-size', covers: [] };
  if (TEXT_ALIGN.test(base)) return { group: 'text-align', covers: [] };
  if (FONT_WEIGHT.test(base)) return { group: 'font-weight', covers: [] };
  const spaced = SPACED.exec(base);
  if (spaced) {
    const side = spaced[3].trim();
    return { group: `${spaced[2]}${side}`, covers: (SIDES[side] ?? []).map((s) => `${spaced[2]}${s}`) };
  }
  if (base.startsWith('text-')) return { group: 'text-color', covers: [] };
  const m = /^(bg|w|h|min-w|min-h|max-w|max-h|gap|gap-x|gap-y|rounded|opacity|z|top|left|right|bottom|inset|leading|tracking|shadow|border-color|items|justify|flex|grow|shrink|overflow|cursor)-/.exec(base);
  if (m) return { group: m[1], covers: [] };
  if (base === 'rounded' || base === 'shadow') return { group: base, covers: [] };
  return null;
}

/** `cn('p-4 text-sm', cond && 'p-2')` gives "text-sm p-2". Unknown classes are only de-duplicated. */
export function cn(...values: ClassValue[]): string {
  const all: string[] = [];
  collect(values, all);
  const kept: { name: string; key: string | null; covers: string[] }[] = [];
  for (const name of all) {
    const colon = name.lastIndexOf(':');
    const variant = colon >= 0 ? name.slice(0, colon + 1) : '';
    const important = name.slice(colon + 1).startsWith('!') ? '!' : '';
    const base = name.slice(colon + 1 + important.length);
    const parsed = parse(base);
    const key = parsed ? `${variant}${important}${parsed.group}` : null;
    const covered = parsed ? parsed.covers.map((g) => `${variant}${important}${g}`) : [];
    for (let i = kept.length - 1; i >= 0; i--) {
      const k = kept[i];
      if (k.name === name || (key !== null && (k.key === key || (k.key !== null && covered.includes(k.key))))) kept.splice(i, 1);
    }
    kept.push({ name, key, covers: covered });
  }
  return kept.map((k) => k.name).join(' ');
}
