// The picker client list shared by a page's pickers: one fetch at a time, fresh for 30 s.
import { useSyncExternalStore } from 'react';
import { localKeys, readJson, removeLocal, writeLocal } from '@/lib/storage';
import type { PickerClient } from '../api/pickerClients';

export const PICKER_FRESH_MS = 30_000;

export class PickerListStore {
  private list: PickerClient[] = [];
  private fetchedAt = 0;
  private pending: Promise<PickerClient[]> | null = null;
  private listeners = new Set<() => void>();

  constructor(
    private readonly fetcher: (onBase: (l: PickerClient[]) => void) => Promise<PickerClient[]>,
    private readonly now: () => number = Date.now,
  ) {}

  current(): PickerClient[] {
    return this.list;
  }

  subscribe(l: () => void): () => void {
    this.listeners.add(l);
    return () => this.listeners.delete(l);
  }

  private emit(): void {
    for (const l of [...this.listeners]) l();
  }

  isFresh(maxAge = PICKER_FRESH_MS): boolean {
    return this.fetchedAt > 0 && this.now() - this.fetchedAt < maxAge;
  }

  seedIfEmpty(list: PickerClient[]): void {
    if (this.list.length > 0 || list.length === 0) return;
    this.list = list;
    this.emit();
  }

  refresh(): Promise<PickerClient[]> {
    if (this.pending) return this.pending;
    const p = this.fetcher((base) => this.seedIfEmpty(base))
      .then((list) => {
        this.list = list;
        this.fetchedAt = this.now();
        this.emit();
        return list;
      })
      .finally(() => {
        if (this.pending === p) this.pending = null;
      });
    this.pending = p;
    return p;
  }

  refreshIfStale(): Promise<PickerClient[]> {
    return this.isFresh() ? Promise.resolve(this.list) : this.refresh();
  }

  markStale(): void {
    this.fetchedAt = 0;
  }

  clear(): void {
    this.list = [];
    this.fetchedAt = 0;
    this.emit();
  }

  prepend(c: PickerClient): void {
    this.list = [c, ...this.list.filter((x) => x.id !== c.id)];
    this.emit();
  }
}

export function usePickerList(store: PickerListStore): PickerClient[] {
  return useSyncExternalStore(
    (l) => store.subscribe(l),
    () => store.current(),
    () => store.current(),
  );
}

/** {id, displayName} lists kept in local storage under a prefix plus the user id. */
export function pickerPersistence(prefix: string) {
  return {
    read(userId: string): Array<{ id: string; displayName: string }> {
      const raw = readJson<unknown>(prefix + userId);
      if (!Array.isArray(raw)) return [];
      return raw.filter(
        (e): e is { id: string; displayName: string } =>
          !!e && typeof e === 'object' && typeof (e as { id?: unknown }).id === 'string' && typeof (e as { displayName?: unknown }).displayName === 'string',
      ).map((e) => ({ id: e.id, displayName: e.displayName }));
    },
    write(userId: string, list: Array<{ id: string; displayName: string }>): void {
      writeLocal(prefix + userId, JSON.stringify(list.map((c) => ({ id: c.id, displayName: c.displayName }))));
    },
    clear(userId?: string, extraKeys: string[] = []): void {
      if (userId) removeLocal(prefix + userId);
      else for (const k of localKeys()) if (k.startsWith(prefix)) removeLocal(k);
      for (const k of extraKeys) removeLocal(k);
    },
  };
}
