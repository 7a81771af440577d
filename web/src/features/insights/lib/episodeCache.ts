// Episodes kept per skill and period, valid while that skill's week figures stay the same.
import type { Episode } from './preview';
import type { WeekRecord } from './skills';

/** A fingerprint of the week figures; any changed count gives a different one. */
export function weeksSignature(weeks: readonly WeekRecord[]): string {
  return weeks.map((w) => [w.weekStart, w.found, w.analyzed, w.analyzing, w.error, w.insufficient, w.na, w.errorFinal, w.marked].join(':')).join('|');
}

export class EpisodeCache {
  private readonly entries = new Map<string, { signature: string; episodes: Episode[] }>();

  private static key(skill: string, period: string): string {
    return `${skill}\u0000${period}`;
  }

  /** The cached episodes, or null; entries made for other week figures are dropped. */
  get(skill: string, period: string, signature: string): Episode[] | null {
    const k = EpisodeCache.key(skill, period);
    const hit = this.entries.get(k);
    if (!hit) return null;
    if (hit.signature !== signature) {
      this.entries.delete(k);
      return null;
    }
    return hit.episodes;
  }

  set(skill: string, period: string, signature: string, episodes: Episode[]): void {
    this.entries.set(EpisodeCache.key(skill, period), { signature, episodes });
  }

  /** Forgets a skill's episodes in every period (after a mark changed them). */
  dropSkill(skill: string): void {
    for (const k of [...this.entries.keys()]) if (k.startsWith(`${skill}\u0000`)) this.entries.delete(k);
  }
}
