// Timings of the summary's motion: cards revealed in a stagger, blocks gliding to new places.

export const EASE_OUT = 'cubic-bezier(0.16, 1, 0.3, 1)';
export const MOVE_MS = 260;
export const REPAINT_NUDGE_MS = 340;
export const FRESH_POINT_MS = 1_500;
export const BLOCK_PULSE_MS = 1_700;
const STAGGER_CAP = 8;

/** The reveal of the card at `index`: plain on opening, slower after a regeneration. */
export function revealTiming(index: number, afterRegeneration: boolean): { durationMs: number; delayMs: number } {
  const [durationMs, step] = afterRegeneration ? [460, 90] : [300, 70];
  return { durationMs, delayMs: Math.min(Math.max(0, index), STAGGER_CAP) * step };
}

/** "id:width" of each entry joined with "|"; a new key is a new layout to animate to. */
export function layoutKey(entries: readonly { id: string; width: string }[]): string {
  return entries.map((e) => `${e.id}:${e.width}`).join('|');
}

export interface Place {
  left: number;
  top: number;
}

/** The offsets from the old places of the blocks that moved by more than 1 px in either axis. */
export function moves(before: ReadonlyMap<string, Place>, after: ReadonlyMap<string, Place>): Map<string, { dx: number; dy: number }> {
  const out = new Map<string, { dx: number; dy: number }>();
  for (const [id, to] of after) {
    const from = before.get(id);
    if (!from) continue;
    const dx = from.left - to.left;
    const dy = from.top - to.top;
    if (Math.abs(dx) > 1 || Math.abs(dy) > 1) out.set(id, { dx, dy });
  }
  return out;
}

/** The same ids in both sets, in any order. */
export function sameIds(a: Iterable<string>, b: Iterable<string>): boolean {
  const x = new Set(a);
  const y = new Set(b);
  return x.size === y.size && [...x].every((id) => y.has(id));
}
