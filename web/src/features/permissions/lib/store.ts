// The permission statuses one page shares: the first subscriber checks, focus and visibility re-check.
import { useEffect, useSyncExternalStore } from 'react';
import { checkPermissionStatuses, type PermissionStatuses, type RecordingPermission } from './status';

export interface PermissionStoreState {
  statuses: PermissionStatuses | null;
  regateDeferred: boolean;
}

export class PermissionStore {
  private state: PermissionStoreState = { statuses: null, regateDeferred: false };
  private listeners = new Set<() => void>();

  constructor(private readonly check: () => Promise<PermissionStatuses> = checkPermissionStatuses) {}

  get(): PermissionStoreState {
    return this.state;
  }

  subscribe(cb: () => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }

  private set(next: PermissionStoreState): void {
    this.state = next;
    for (const l of [...this.listeners]) l();
  }

  /** A failed check keeps the statuses it had. */
  async refresh(): Promise<void> {
    try {
      const statuses = await this.check();
      this.set({ ...this.state, statuses });
    } catch {
      /* previous statuses stay */
    }
  }

  deferRegate(): void {
    this.set({ ...this.state, regateDeferred: true });
  }
}

/** Microphone and screen when denied or not yet asked. */
export function missingForBanner(statuses: PermissionStatuses | null): RecordingPermission[] {
  if (!statuses) return [];
  return (['microphone', 'screen'] as const).filter((k) => statuses[k] === 'denied' || statuses[k] === 'notDetermined');
}

export function missingLabel(list: RecordingPermission[]): RecordingPermission | 'multiple' | null {
  if (list.length === 0) return null;
  return list.length === 1 ? list[0] : 'multiple';
}

export function usePermissionStatuses(store: PermissionStore): PermissionStoreState {
  useEffect(() => {
    void store.refresh();
    const again = () => {
      if (document.visibilityState !== 'hidden') void store.refresh();
    };
    window.addEventListener('focus', again);
    document.addEventListener('visibilitychange', again);
    return () => {
      window.removeEventListener('focus', again);
      document.removeEventListener('visibilitychange', again);
    };
  }, [store]);
  return useSyncExternalStore(
    (cb) => store.subscribe(cb),
    () => store.get(),
    () => store.get(),
  );
}
