// Recently chosen palette rows, stored per palette under the caller's key.
import { readLocal, writeLocal } from '@/lib/storage';

export const RECENT_LIMIT = 8;

export function readRecents(key: string): string[] {
  const raw = readLocal(key);
  if (!raw) return [];
  try {
    const v: unknown = JSON.parse(raw);
    return Array.isArray(v) && v.every((x) => typeof x === 'string') ? v : [];
  } catch {
    return [];
  }
}

/** Moves the id to the front and stores the first entries; returns the new list. */
export function rememberRecent(key: string, id: string): string[] {
  const next = [id, ...readRecents(key).filter((x) => x !== id)].slice(0, RECENT_LIMIT);
  writeLocal(key, JSON.stringify(next));
  return next;
}
