// Every locale must have the en-US dictionary's keys, placeholders and plural forms.
import type { Locale, Strings } from './index';

const PLURAL_CATEGORIES = new Set(['zero', 'one', 'two', 'few', 'many', 'other']);
const PROBES = ['⟦a⟧', '⟦b⟧', '⟦c⟧'];
const NUMERIC_PROBES = [7001, 7002, 7003];

function isPlural(v: unknown): v is Record<string, string> {
  if (!v || typeof v !== 'object' || Array.isArray(v)) return false;
  const keys = Object.keys(v);
  return keys.includes('other') && keys.every((k) => PLURAL_CATEGORIES.has(k) && typeof (v as never)[k] === 'string');
}

function placeholders(s: string): string[] {
  return Array.from(s.matchAll(/\{(\w+)\}/g), (m) => m[1]).sort();
}

/** Which probe arguments a function's result carries: the shape of its interpolation. */
function functionShape(fn: (...a: unknown[]) => unknown): string {
  const tryWith = (args: unknown[]) => {
    try {
      const out = String(fn(...args));
      return args.map((a) => (out.includes(String(a)) ? '1' : '0')).join('');
    } catch {
      return 'throws';
    }
  };
  const n = fn.length;
  const text = tryWith(PROBES.slice(0, n));
  return text === 'throws' || text.includes('0') ? `${n}:${tryWith(NUMERIC_PROBES.slice(0, n))}` : `${n}:${text}`;
}

type Shape = Map<string, string>;

function shapeOf(value: unknown, locale: Locale, path: string, out: Shape, problems: string[]): void {
  if (typeof value === 'string') {
    out.set(path, `string${JSON.stringify(placeholders(value))}`);
    return;
  }
  if (typeof value === 'function') {
    out.set(path, `function${functionShape(value as never)}`);
    return;
  }
  if (Array.isArray(value)) {
    out.set(path, `array${value.length}`);
    value.forEach((v, i) => shapeOf(v, locale, `${path}[${i}]`, out, problems));
    return;
  }
  if (isPlural(value)) {
    const needed = new Intl.PluralRules(locale).resolvedOptions().pluralCategories;
    for (const c of needed) if (!(c in value)) problems.push(`${locale}: ${path} lacks plural form "${c}"`);
    const ph = new Set(Object.values(value).map((f) => JSON.stringify(placeholders(f))));
    if (ph.size > 1) problems.push(`${locale}: ${path} plural forms disagree on placeholders`);
    out.set(path, `plural${[...ph][0]}`);
    return;
  }
  if (value && typeof value === 'object') {
    const keys = Object.keys(value);
    out.set(path, `object{${keys.join(',')}}`);
    for (const k of keys) shapeOf((value as Record<string, unknown>)[k], locale, path ? `${path}.${k}` : k, out, problems);
    return;
  }
  out.set(path, typeof value);
}

/** A list of differences; empty when every locale matches en. */
export function checkLocaleParity(dicts: Record<Locale, Strings>): string[] {
  const problems: string[] = [];
  const shapes = new Map<Locale, Shape>();
  for (const [loc, d] of Object.entries(dicts) as [Locale, Strings][]) {
    const s: Shape = new Map();
    shapeOf(d, loc, '', s, problems);
    shapes.set(loc, s);
  }
  const base = shapes.get('en')!;
  for (const [loc, s] of shapes) {
    if (loc === 'en') continue;
    for (const [path, shape] of base) {
      if (path === 'methodologyNames' || path.startsWith('methodologyNames.')) continue;
      const other = s.get(path);
      if (other === undefined) problems.push(`${loc}: missing ${path}`);
      else if (other !== shape && !(shape.startsWith('plural') && other.startsWith('plural') && shape === other)) {
        problems.push(`${loc}: ${path} is ${other}, en has ${shape}`);
      }
    }
    for (const path of s.keys()) {
      if (path.startsWith('methodologyNames')) continue;
      if (!base.has(path)) problems.push(`${loc}: extra ${path}`);
    }
  }
  return problems;
}
