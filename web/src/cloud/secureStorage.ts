// Inside the program the sign-in session lives in the OS credential store, shared by every window.
import { emit, invoke, listen } from '@/desktop';
import { localKeys, readLocal, removeLocal } from '@/lib/storage';

export const SECURE_STORE_CHANGED = 'vantor-secure-store-changed';
const CACHE_MS = 3_000;

export interface AsyncStorage {
  getItem(key: string): Promise<string | null>;
  setItem(key: string, value: string): Promise<void>;
  removeItem(key: string): Promise<void>;
}

const pageId =
  typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function'
    ? crypto.randomUUID()
    : `${Date.now()}-${Math.random()}`;

export function createSecureStorage(now: () => number = Date.now): AsyncStorage & { dispose(): void } {
  const cache = new Map<string, { value: string | null; at: number }>();
  const unlisten = listen<{ key?: string; from?: string }>(SECURE_STORE_CHANGED, (p) => {
    if (p && typeof p.key === 'string' && p.from !== pageId) cache.delete(p.key);
  });
  const changed = (key: string) => void emit(SECURE_STORE_CHANGED, { key, from: pageId });
  return {
    async getItem(key) {
      const hit = cache.get(key);
      if (hit && now() - hit.at < CACHE_MS) return hit.value;
      try {
        const v = await invoke<string | null>('secure_store_get', { key });
        const value = typeof v === 'string' ? v : null;
        cache.set(key, { value, at: now() });
        return value;
      } catch {
        console.warn('secure_store_get failed');
        cache.delete(key);
        return null;
      }
    },
    async setItem(key, value) {
      try {
        await invoke('secure_store_set', { key, value });
        cache.set(key, { value, at: now() });
      } catch {
        console.warn('secure_store_set failed');
        cache.delete(key);
      }
      changed(key);
    },
    async removeItem(key) {
      try {
        await invoke('secure_store_remove', { key });
        cache.set(key, { value: null, at: now() });
      } catch {
        console.warn('secure_store_remove failed');
        cache.delete(key);
      }
      changed(key);
    },
    dispose: unlisten,
  };
}

const LEFTOVER = /^sb-.*-(auth-token(\.\d+)?|code-verifier)$/;

/**
 * Moves a session left in local storage into the secure store (when the store has none for that
 * key), then removes every leftover session key from local storage.
 */
export async function migrateLocalSession(store: AsyncStorage, sessionKey: string): Promise<void> {
  const local = readLocal(sessionKey);
  if (local !== null) {
    const existing = await store.getItem(sessionKey);
    if (existing === null) await store.setItem(sessionKey, local);
  }
  for (const k of localKeys()) if (LEFTOVER.test(k)) removeLocal(k);
}
