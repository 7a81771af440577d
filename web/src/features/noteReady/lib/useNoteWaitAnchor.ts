// The reading side of the note-wait anchor: a session page learns once when its wait began.
import { useEffect, useRef, useState } from 'react';
import { takeWaitAnchor } from './noteReady';

/** The time the therapist began waiting for the session's note, taken once per session id and kept. */
export function useNoteWaitAnchor(sessionId: string | null): number | null {
  const taken = useRef<{ id: string | null; at: number | null }>({ id: null, at: null });
  const [at, setAt] = useState<number | null>(null);
  useEffect(() => {
    // The anchor is removed as it is read: a second run for the same session keeps the first answer.
    if (taken.current.id !== sessionId) taken.current = { id: sessionId, at: sessionId ? takeWaitAnchor(sessionId) : null };
    setAt(taken.current.at);
  }, [sessionId]);
  return at;
}
