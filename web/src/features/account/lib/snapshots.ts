// Snapshots for a fast start: the last profile and client lists, kept per user.
import { localKeys, readLocal, removeLocal, writeLocal } from '@/lib/storage';
import type { ClientRow } from './clientModel';

export const PROFILE_SNAPSHOT_KEY = 'vantor:account-boot:v1';
export const CLIENTS_SNAPSHOT_KEY = 'vantor:account-boot-clients:v1';
export const orderKey = (userId: string) => `vantor:client-order:${userId}`;

export type ProfileRow = Record<string, unknown> & { id: string };

function parse(raw: string | null): unknown {
  if (!raw) return null;
  try {
    return JSON.parse(raw);
  } catch {
    return null;
  }
}

/** The user id of the browser's stored cloud session, null when there is none or it is unreadable. */
function storedSessionUser(): string | null | undefined {
  const key = localKeys().find((k) => k.startsWith('sb-') && k.endsWith('-auth-token'));
  if (!key) return undefined;
  const v = parse(readLocal(key)) as { user?: { id?: unknown } } | null;
  return typeof v?.user?.id === 'string' ? v.user.id : null;
}

/** The snapshot when it is whole and, in a browser, belongs to the stored session's user. */
export function readProfileSnapshot(inBrowser: boolean): { userId: string; profile: ProfileRow } | null {
  const v = parse(readLocal(PROFILE_SNAPSHOT_KEY)) as { userId?: unknown; profile?: { id?: unknown } } | null;
  if (!v || typeof v.userId !== 'string' || !v.profile || typeof v.profile !== 'object' || v.profile.id !== v.userId) return null;
  if (inBrowser) {
    const owner = storedSessionUser();
    if (owner !== v.userId) return null;
  }
  return { userId: v.userId, profile: v.profile as ProfileRow };
}

export function writeProfileSnapshot(userId: string, profile: ProfileRow): void {
  writeLocal(PROFILE_SNAPSHOT_KEY, JSON.stringify({ userId, profile }));
}

export function clearProfileSnapshot(): void {
  removeLocal(PROFILE_SNAPSHOT_KEY);
  removeLocal(CLIENTS_SNAPSHOT_KEY);
}

const SNAPSHOT_COLUMNS = ['id', 'display_name', 'avatar_path', 'avatar_updated_at', 'client_order_position', 'is_demo', 'client_under_ru_regime', 'created_at', 'updated_at'] as const;

const isRow = (r: unknown): r is ClientRow =>
  !!r && typeof r === 'object' && typeof (r as ClientRow).id === 'string' && typeof (r as ClientRow).display_name === 'string';

export function readClientsSnapshot(userId: string): { clients: ClientRow[]; archived: ClientRow[] } | null {
  const v = parse(readLocal(CLIENTS_SNAPSHOT_KEY)) as { userId?: unknown; clients?: unknown; archived?: unknown } | null;
  if (!v || v.userId !== userId || !Array.isArray(v.clients) || !Array.isArray(v.archived)) return null;
  if (!v.clients.every(isRow) || !v.archived.every(isRow)) return null;
  const fill = (r: ClientRow): ClientRow => ({ ...r, is_demo: r.is_demo ?? false });
  return { clients: v.clients.map(fill), archived: v.archived.map(fill) };
}

/** Written after a load with active clients; an empty active list removes it. */
export function writeClientsSnapshot(userId: string, clients: ClientRow[], archived: ClientRow[]): void {
  if (clients.length === 0) {
    removeLocal(CLIENTS_SNAPSHOT_KEY);
    return;
  }
  const pick = (r: ClientRow) => Object.fromEntries(SNAPSHOT_COLUMNS.map((c) => [c, r[c] ?? (c === 'is_demo' ? false : null)]));
  writeLocal(CLIENTS_SNAPSHOT_KEY, JSON.stringify({ userId, clients: clients.map(pick), archived: archived.map(pick) }));
}

export function readOrder(userId: string): string[] {
  const v = parse(readLocal(orderKey(userId)));
  return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];
}

export function writeOrder(userId: string, ids: string[]): void {
  writeLocal(orderKey(userId), JSON.stringify(ids));
}
