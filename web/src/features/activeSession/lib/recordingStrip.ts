// The assistant's strip on the recording page: while the page is open it takes the page's toasts
// and holds the quiet ones for the recording; on leaving, what is still queued (with the summary
// of the held ones) goes to the generic toaster with the life it had left.
import { useEffect, useState } from 'react';
import { StripHost } from '@/features/assistant';
import { showToastDirect } from '@/lib/toast';
import { useLatest } from '@/lib/useLatest';

const MIN_HANDED_LIFE_MS = 1_000;

/** Moves the host's queued toasts (news dropped) to the generic toaster at time `t`. */
export function handOverToasts(host: StripHost, t: number): void {
  host.queue.expire(t);
  for (const e of host.queue.entries) {
    if (e.toast.news) continue;
    const durationMs = e.lifeLeft === null ? e.toast.durationMs : Math.max(MIN_HANDED_LIFE_MS, e.lifeLeft);
    showToastDirect({ ...e.toast, durationMs });
  }
  host.queue.reset();
}

/** The page's strip while `on`; null otherwise. */
export function useRecordingStrip(on: boolean, heldHeading: string): StripHost | null {
  const [host, setHost] = useState<StripHost | null>(null);
  const heading = useLatest(heldHeading);
  useEffect(() => {
    if (!on) return;
    const made = new StripHost({ now: () => Date.now(), play: null, heldHeading: () => heading.current });
    // No grace period: the page hands its queue over itself when it goes.
    const unregister = made.register(0);
    made.setRecording(true);
    setHost(made);
    return () => {
      made.setRecording(false);
      unregister();
      handOverToasts(made, Date.now());
      setHost(null);
    };
  }, [on, heading]);
  return host;
}
