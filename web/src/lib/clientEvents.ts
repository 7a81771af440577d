// The events that tell caches the client list changed; shared so readers need not import the clients feature.
import { emit } from '@/desktop';

export const CLIENTS_EMITTED_EVENT = 'vantor:clients-emitted';
/** The program's event, heard by every window. */
export const CLIENTS_CHANGED_APP_EVENT = 'vantor-clients-changed';

/** Tells this window's readers and every other window that the client list changed. */
export function announceClientList(): void {
  try {
    window.dispatchEvent(new Event(CLIENTS_EMITTED_EVENT));
  } catch {
    /* no window */
  }
  emit(CLIENTS_CHANGED_APP_EVENT, null).catch(() => undefined);
}
