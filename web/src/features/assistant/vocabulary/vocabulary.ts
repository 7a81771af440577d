// The page's compiled vocabulary: built-in tables at first, a vocabulary pack on top when one is
// applied. Readers that derive matchers cache them per generation.
import { compileVocabulary, type CompiledVocabulary } from './compile';
import { BUILT_IN_TABLES, KEYED_TABLES, TABLE_NAMES, type TableName, type Tables, normaliseLine, parseKeyed } from './tables';

export const PACK_LINE_MAX = 4_000;
export const PACK_LINES_MAX = 3_000;

export class Vocabulary {
  private compiled: CompiledVocabulary;
  private gen = 0;

  constructor(private readonly builtIn: Tables = BUILT_IN_TABLES) {
    this.compiled = compileVocabulary(builtIn);
  }

  get current(): CompiledVocabulary {
    return this.compiled;
  }

  get generation(): number {
    return this.gen;
  }

  /**
   * Replaces the tables named in the pack, always starting from the built-in ones. Returns false when
   * the result did not compile; the previous matchers then stay.
   */
  applyPack(lists: Record<string, unknown>): boolean {
    const next: Record<string, readonly string[]> = { ...this.builtIn };
    for (const name of TABLE_NAMES) {
      const raw = lists[name];
      if (typeof raw !== 'string') continue;
      const packed = packLines(raw);
      if (packed.length === 0) continue;
      next[name] = KEYED_TABLES.has(name) ? mergeKeyed(this.builtIn[name], packed) : packed;
    }
    let compiled: CompiledVocabulary;
    try {
      compiled = compileVocabulary(next as Tables);
    } catch {
      return false;
    }
    this.compiled = compiled;
    this.gen += 1;
    return true;
  }

  /** Back to the built-in tables (sign-out of the page's user does not need this; tests do). */
  reset(): void {
    this.compiled = compileVocabulary(this.builtIn);
    this.gen += 1;
  }
}

function packLines(raw: string): string[] {
  const out: string[] = [];
  const seen = new Set<string>();
  for (const line of raw.split(/\r?\n/)) {
    if (out.length >= PACK_LINES_MAX) break;
    const l = normaliseLine(line);
    if (l === '' || l.length > PACK_LINE_MAX || !/\p{L}/u.test(l) || seen.has(l)) continue;
    seen.add(l);
    out.push(l);
  }
  return out;
}

/** Only keys the built-in table has take the pack's forms; the others keep theirs. */
function mergeKeyed(builtIn: readonly string[], packed: string[]): string[] {
  const fromPack = parseKeyed(packed);
  return builtIn.map((line) => {
    const colon = line.indexOf(':');
    const key = colon > 0 ? normaliseLine(line.slice(0, colon)) : '';
    const forms = fromPack.get(key);
    return forms ? `${key}: ${forms.join(', ')}` : line;
  });
}

/** The page's one vocabulary. */
export const pageVocabulary = new Vocabulary();

/** A value derived from a vocabulary, rebuilt when that vocabulary's generation changes. */
export function perGeneration<T>(build: (v: CompiledVocabulary) => T): (vocab?: Vocabulary) => T {
  const cache = new WeakMap<Vocabulary, { gen: number; value: T }>();
  return (vocab = pageVocabulary) => {
    const hit = cache.get(vocab);
    if (hit && hit.gen === vocab.generation) return hit.value;
    const value = build(vocab.current);
    cache.set(vocab, { gen: vocab.generation, value });
    return value;
  };
}

export type { TableName };
