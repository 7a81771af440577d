// What the Portrait tab shows: the active blocks, the displayed sections and which points have aged.
import { effectivePreferences, isBlockHidden, isOptionalBlock, lookupBlock, type BlockWidth, type MethodRef, type PreferenceRow } from './catalog';
import { sectionIdOf, type PortraitPoint, type PortraitSection } from './structure';

export const GROUP_METHOD = 'group_goal_100';

/** The chosen methods of the current method's family, the current one first when not chosen. */
export function methodSet(current: MethodRef, chosen: readonly MethodRef[]): MethodRef[] {
  const group = current.slug === GROUP_METHOD;
  const family = chosen.filter((m) => (m.slug === GROUP_METHOD) === group);
  return family.some((m) => m.slug === current.slug) ? family : [current, ...family];
}

export interface ActiveBlock {
  blockKey: string;
  width: BlockWidth;
}

export function activeBlocks(stored: readonly PreferenceRow[], methods: readonly MethodRef[], primaryId: string | null): ActiveBlock[] {
  const slugs = methods.map((m) => m.slug);
  return effectivePreferences(stored, methods, primaryId)
    .filter((r) => r.enabled && !isBlockHidden(r.blockKey, slugs))
    .sort((a, b) => a.sortOrder - b.sortOrder)
    .map((r) => ({ blockKey: r.blockKey, width: r.width }));
}

const normal = (s: string) => s.trim().toLowerCase();

/** The sections to draw, in layout order, headed by their blocks' names. */
export function displayedSections(
  sections: readonly PortraitSection[],
  active: readonly ActiveBlock[],
  blockName: (key: string) => string,
  slugs: readonly string[],
): PortraitSection[] {
  const activeKeys = active.map((a) => a.blockKey);
  const byName = new Map<string, string>();
  for (const key of [...activeKeys, ...sections.map((s) => s.blockKey ?? '')].filter(Boolean)) byName.set(normal(blockName(key)), key);
  const keyed = sections.map((s) => {
    if (s.blockKey) return s;
    const key = byName.get(normal(s.heading));
    return key ? { ...s, blockKey: key } : s;
  });
  const present = new Set(keyed.map((s) => s.blockKey).filter(Boolean));
  const filled = [
    ...keyed,
    ...activeKeys
      .filter((k) => !present.has(k))
      .map((k): PortraitSection => ({ id: sectionIdOf(k), type: 'basic', blockKey: k, heading: '', updatedAt: '', width: 'full', points: [] })),
  ];
  const kept = filled.filter((s) => {
    if (!s.blockKey) return true;
    if (activeKeys.includes(s.blockKey)) return true;
    return isOptionalBlock(s.blockKey) && s.points.length > 0 && !isBlockHidden(s.blockKey, slugs);
  });
  const winners = new Map<string, PortraitSection>();
  const out: PortraitSection[] = [];
  for (const s of kept) {
    if (!s.blockKey) {
      out.push(s);
      continue;
    }
    const named = { ...s, heading: blockName(s.blockKey) };
    const prev = winners.get(s.blockKey);
    if (!prev || beats(named, prev)) winners.set(s.blockKey, named);
  }
  out.push(...winners.values());
  const widths = new Map(active.map((a) => [a.blockKey, a.width]));
  const rank = (s: PortraitSection) => {
    const i = s.blockKey ? activeKeys.indexOf(s.blockKey) : -1;
    if (i >= 0) return i;
    return 1_000_000 + (s.blockKey ? lookupBlock(s.blockKey)?.defaultSortOrder ?? 0 : 0);
  };
  return out
    .map((s, i) => ({ s, i }))
    .sort((a, b) => rank(a.s) - rank(b.s) || a.i - b.i)
    .map(({ s }) => (s.blockKey && widths.has(s.blockKey) ? { ...s, width: widths.get(s.blockKey) as BlockWidth } : s));
}

function beats(candidate: PortraitSection, current: PortraitSection): boolean {
  const cp = candidate.points.length > 0;
  const pp = current.points.length > 0;
  if (cp !== pp) return cp;
  return !current.updatedAt && !!candidate.updatedAt;
}

/** Months after which a block's untouched points fold under "Earlier"; null = never. */
export function agingThresholdMonths(blockKey: string | undefined): number | null {
  if (blockKey === 'who-is-this-person' || blockKey === 'client-language') return null;
  if (blockKey === 'risks' || blockKey === 'medications') return 6;
  return 12;
}

/** The "YYYY-MM-DD" day a point was last heard, or null. */
export function seenDay(p: PortraitPoint): string | null {
  const raw = p.lastSeenAt || p.updatedAt.slice(0, 10);
  return /^\d{4}-\d{2}-\d{2}$/.test(raw) ? raw : null;
}

/** Whole months in UTC from a day to now, one less when today's day of month comes before it. */
export function monthsSince(day: string, now: Date): number {
  const [y, m, d] = day.split('-').map(Number);
  let months = (now.getUTCFullYear() - y) * 12 + (now.getUTCMonth() + 1 - m);
  if (now.getUTCDate() < d) months -= 1;
  return Math.max(0, months);
}

export function isEarlier(p: PortraitPoint, blockKey: string | undefined, now: Date): boolean {
  if (p.edited) return false;
  const limit = agingThresholdMonths(blockKey);
  const day = seenDay(p);
  return limit !== null && day !== null && monthsSince(day, now) >= limit;
}

export const REVIEW_BELOW = 0.75;
export const WARNING_FROM = 0.6;

/** The "Review" badge's colour for a combined score, or null when none is shown. */
export function reviewBadge(combined: number | null): 'warning' | 'critical' | null {
  if (combined === null || combined >= REVIEW_BELOW) return null;
  return combined >= WARNING_FROM ? 'warning' : 'critical';
}
