// "Clients changed": caches go stale here and every window hears it.
import type { PickerListStore } from './pickerStore';
import type { ClientsScreenCache } from './clientsCache';

import { CLIENTS_CHANGED_APP_EVENT, CLIENTS_EMITTED_EVENT, announceClientList } from '@/lib/clientEvents';

export { CLIENTS_CHANGED_APP_EVENT, CLIENTS_EMITTED_EVENT };
export const CLIENTS_CHANGED_HERE_EVENT = 'vantor:clients-changed-here';

export interface ClientCaches {
  picker?: PickerListStore;
  screen?: ClientsScreenCache<unknown>;
}

const dispatch = (name: string) => {
  try {
    window.dispatchEvent(new Event(name));
  } catch {
    /* no window */
  }
};

export function announceClientsChanged(caches: ClientCaches = {}): void {
  caches.picker?.markStale();
  caches.screen?.invalidate();
  announceClientList();
}

export function announceClientsChangedHere(caches: ClientCaches = {}): void {
  announceClientsChanged(caches);
  dispatch(CLIENTS_CHANGED_HERE_EVENT);
}

export function onClientsChangedHere(listener: () => void): () => void {
  window.addEventListener(CLIENTS_CHANGED_HERE_EVENT, listener);
  return () => window.removeEventListener(CLIENTS_CHANGED_HERE_EVENT, listener);
}

/** The first of microphone and screen access that is not granted; nothing outside the desktop shell. */
export { missingRecordingPermission as missingPermission } from '@/features/permissions';
