// Example marks as stored, with the changes the therapist made since the last read on top.
import type { ShownCode } from './types';

export type Mark = { sessionId: string; exampleKey: string };

/** Key of one example in the override map. */
export function markId(m: Mark): string {
  return `${m.sessionId}\u0000${m.exampleKey}`;
}

/** The stored marks with the local overrides applied (true hides, false shows again). */
export function marksWithOverrides(stored: readonly Mark[], overrides: ReadonlyMap<string, { mark: Mark; reject: boolean }>): Mark[] {
  const out = stored.filter((m) => overrides.get(markId(m))?.reject !== false);
  const have = new Set(out.map(markId));
  for (const [id, o] of overrides) if (o.reject && !have.has(id)) out.push(o.mark);
  return out;
}

/** The codes named in the dialogue subtitle: the two most frequent, and the rare ones (3 % or less). */
export function dialogueVerbs(rows: ReadonlyArray<{ code: ShownCode; share: number; count: number }>): { top: Array<ShownCode | 'q'>; rare: ShownCode[] } {
  const used = rows.filter((r) => r.count > 0);
  const sorted = [...used].sort((a, b) => b.share - a.share);
  const pair = sorted.slice(0, 2).map((r) => r.code);
  const top: Array<ShownCode | 'q'> = pair.length === 2 && pair.includes('o') && pair.includes('c') ? ['q'] : pair;
  const rare = rows.filter((r) => r.share <= 3 && !pair.includes(r.code)).map((r) => r.code);
  return { top, rare };
}
