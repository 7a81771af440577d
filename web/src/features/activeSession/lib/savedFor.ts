// After a stop: naming the client quick start chose by itself, with a way to move the session elsewhere.
import { useEffect, useRef, useState } from 'react';
import type { RecordingClient } from '@/features/recording';

export interface SavedForInput {
  quickStart: boolean;
  /** The client quick start chose from the schedule, taken from its short-lived hand-off; null when none or too old. */
  autoChosenId: string | null;
  /** The client the stop goes to: null without one or after a failed assignment. */
  client: RecordingClient | null;
  /** The therapist chose a client on this page (header, picker or the whose-session question). */
  pickedHere: boolean;
}

/** The client the "saved to" toast names, or null when the therapist made the choice or none was made for them. */
export function savedForClient(i: SavedForInput): RecordingClient | null {
  if (!i.quickStart || i.pickedHere || !i.client || i.autoChosenId === null) return null;
  return i.client.id === i.autoChosenId ? i.client : null;
}

/** The client's sessions tab, asked to open "change client" for the session made after the given time. */
export function changeClientAddress(clientId: string, afterMs: number): string {
  return `/clients/${encodeURIComponent(clientId)}?tab=sessions&changeClientAfter=${Math.floor(afterMs)}`;
}

/** Takes the hand-off once per page, also when effects run twice in development. */
export function useTakenOnce(take: () => string | null): string | null {
  const taken = useRef(false);
  const [value, setValue] = useState<string | null>(null);
  useEffect(() => {
    if (taken.current) return;
    taken.current = true;
    setValue(take());
  }, [take]);
  return value;
}
