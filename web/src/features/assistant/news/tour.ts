// Which release-notes items the assistant may announce now, and in what order.
import type { ItemTry, LocalEntry, NoteItem } from '@/features/whatsNew';
import { parseVersion, versionLower } from '@/lib/versions';
import type { NewsMemory } from './memory';
import { parseTryRoute } from './tryTarget';

/** Items are announced for this long after their release (or, when flagged, after their flag came on). */
export const FRESH_MS = 1_209_600_000;
export const MAX_SHOWS = 2;
export const MAX_PAGES = 3;

export interface TourWorld {
  now: number;
  flagOn: (name: string) => boolean;
  practiceScope: boolean;
  scheduleOn: boolean;
}

export interface Candidate {
  item: NoteItem;
  version: string;
  releasedAt: number;
}

/** Whether a "Try it" can do something right now. */
export function canTry(t: ItemTry, w: Pick<TourWorld, 'practiceScope' | 'scheduleOn'>): boolean {
  if (t.kind === 'ask') return t.scope !== 'practice' || w.practiceScope;
  if (t.kind === 'demo') return true;
  const target = parseTryRoute(t.route);
  if (!target) return false;
  return target.screen !== 'schedule' || w.scheduleOn;
}

function releasedAt(date: string): number {
  const [y, m, d] = date.split('-').map(Number);
  return Date.UTC(y, m - 1, d);
}

/** Items with an announcement and a runnable try, from versions up to the running one. */
export function announceable(entries: LocalEntry[], running: string, w: TourWorld): Candidate[] {
  const out: Candidate[] = [];
  for (const e of entries) {
    if (!parseVersion(e.version) || versionLower(running, e.version)) continue;
    for (const s of e.sections) {
      for (const item of s.items) {
        if (!item.announce || !item.try || !canTry(item.try, w)) continue;
        if (item.flag && !w.flagOn(item.flag)) continue;
        out.push({ item, version: e.version, releasedAt: releasedAt(e.date) });
      }
    }
  }
  return out;
}

function eligible(c: Candidate, m: NewsMemory, now: number): boolean {
  const id = c.item.id;
  if (m.off || m.tried.includes(id)) return false;
  if ((m.shows[id] ?? 0) >= MAX_SHOWS) return false;
  const snoozed = m.later[id];
  if (snoozed && snoozed.until > now) return false;
  const since = c.item.flag ? (m.firstSeen[id] ?? now) : c.releasedAt;
  return now - since < FRESH_MS;
}

/** Most important first, then the newer version. */
function byRank(a: Candidate, b: Candidate): number {
  const d = (b.item.importance ?? 0) - (a.item.importance ?? 0);
  if (d) return d;
  if (versionLower(a.version, b.version)) return 1;
  if (versionLower(b.version, a.version)) return -1;
  return b.releasedAt - a.releasedAt;
}

export type TourPick = { kind: 'pages'; items: Candidate[] } | { kind: 'single'; item: Candidate } | null;

/**
 * Flagged items that are on come first, up to three as pages of one toast; else the best
 * unflagged item alone. The flagged ones need their first-seen time recorded before this.
 */
export function pickTour(candidates: Candidate[], m: NewsMemory, now: number): TourPick {
  const ok = candidates.filter((c) => eligible(c, m, now)).sort(byRank);
  const flagged = ok.filter((c) => c.item.flag);
  if (flagged.length) return { kind: 'pages', items: flagged.slice(0, MAX_PAGES) };
  const plain = ok.find((c) => !c.item.flag);
  return plain ? { kind: 'single', item: plain } : null;
}
