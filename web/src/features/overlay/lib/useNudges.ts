// The pill nudges every 8 s while it waits for an answer; after the fourth it waits 800 ms and gives up.
import { useEffect, useRef, useState } from 'react';
import { DISMISS_AFTER_LAST_NUDGE_MS, NUDGES_BEFORE_DISMISS, NUDGE_EVERY_MS } from './detection';

/** The number of nudges so far; `resetKey` changing starts the count again. */
export function useNudges(active: boolean, resetKey: string, giveUp: () => void): number {
  const [count, setCount] = useState(0);
  const giveUpRef = useRef(giveUp);
  giveUpRef.current = giveUp;
  useEffect(() => setCount(0), [resetKey]);
  useEffect(() => {
    if (!active || count >= NUDGES_BEFORE_DISMISS) return;
    const t = setTimeout(() => setCount((n) => n + 1), NUDGE_EVERY_MS);
    return () => clearTimeout(t);
  }, [active, count]);
  useEffect(() => {
    if (!active || count < NUDGES_BEFORE_DISMISS) return;
    const t = setTimeout(() => giveUpRef.current(), DISMISS_AFTER_LAST_NUDGE_MS);
    return () => clearTimeout(t);
  }, [active, count]);
  return count;
}
