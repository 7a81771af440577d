// Test link rows: their state at a moment and which items of an answer are flagged.
import type { TestEntry } from './instruments';

export interface TestLinkRow {
  id: string;
  token: string;
  test_id: string;
  locale: string;
  created_at: string;
  expires_at: string | null;
  sent_at: string | null;
  revoked_at: string | null;
  completed_at: string | null;
  score: number | null;
  band: number | null;
  flagged: boolean | null;
  content: LinkContent | null;
}

export interface LinkItem {
  text: string;
  answer: string;
  points: number;
}

export interface LinkContent {
  title?: string;
  scale?: string;
  max?: number;
  min?: number;
  bandLabel?: string;
  flaggedItem?: number;
  flaggedItems?: number[];
  kind?: string;
  items?: LinkItem[];
}

export type LinkState = 'answered' | 'hidden' | 'expired' | 'waiting';

export function linkState(row: TestLinkRow, now: number): LinkState {
  if (row.completed_at) return 'answered';
  if (!row.sent_at || row.revoked_at) return 'hidden';
  if (row.expires_at && Date.parse(row.expires_at) <= now) return 'expired';
  return 'waiting';
}

/** 0-based flagged items: the answer's own list among its items, else the test's safety items that scored. */
export function flaggedItems(row: TestLinkRow, test: TestEntry | null): number[] {
  const items = row.content?.items ?? [];
  const own = row.content?.flaggedItems ?? (row.content?.flaggedItem !== undefined ? [row.content.flaggedItem] : null);
  if (own) return own.filter((i) => i >= 0 && i < items.length);
  if (!row.flagged || !test) return [];
  const safety = test.safetyItems ?? (test.safety === null ? [] : [test.safety]);
  return safety.filter((i) => (items[i]?.points ?? 0) > 0);
}

/** The link a waiting row's client opens. */
export function linkUrl(siteOrigin: string, token: string): string {
  return `${siteOrigin.replace(/\/+$/, '')}/q/${encodeURIComponent(token)}`;
}
