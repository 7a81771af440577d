// The client page's query parameters: tab, moved session and the "change client after" link.

export type ClientTab = 'sessions' | 'overview' | 'tests' | 'files';
export const TABS: readonly ClientTab[] = ['sessions', 'overview', 'tests', 'files'];
export const CHANGE_CLIENT_WINDOW_MS = 15 * 60_000;
export const MOVED_SHOWN_MS = 8000;

export function tabFrom(raw: unknown, testsOn: boolean): ClientTab {
  const t = typeof raw === 'string' ? raw : '';
  if (!TABS.includes(t as ClientTab)) return 'sessions';
  if (t === 'tests' && !testsOn) return 'sessions';
  return t as ClientTab;
}

/** The session a "change client after" link points at: the earliest created at or after the time. */
export function changeClientTarget(raw: unknown, sessions: readonly { id: string; created_at: string }[], now: number): string | null {
  const at = typeof raw === 'string' && /^\d+$/.test(raw) ? Number(raw) : NaN;
  if (!Number.isFinite(at) || now - at > CHANGE_CLIENT_WINDOW_MS || at > now + CHANGE_CLIENT_WINDOW_MS) return null;
  const after = sessions.filter((s) => Date.parse(s.created_at) >= at).sort((a, b) => a.created_at.localeCompare(b.created_at));
  return after[0]?.id ?? null;
}

/** Removes an item and remembers where it was, so a failure can put it back at the same place. */
export function removeAt<T extends { id: string }>(list: readonly T[], id: string): { list: T[]; index: number; item: T | null } {
  const index = list.findIndex((x) => x.id === id);
  if (index < 0) return { list: [...list], index: -1, item: null };
  return { list: [...list.slice(0, index), ...list.slice(index + 1)], index, item: list[index] };
}

export function restoreAt<T extends { id: string }>(list: readonly T[], item: T, index: number): T[] {
  if (list.some((x) => x.id === item.id)) return [...list];
  const at = Math.max(0, Math.min(index, list.length));
  return [...list.slice(0, at), item, ...list.slice(at)];
}
