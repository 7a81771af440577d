// When the main window reconciles the drafts with the service: 8 s after the page mounts, then
// every three minutes (the hub's 30 s sweep only uploads what is left).
export const RECONCILE_FIRST_MS = 8_000;
export const RECONCILE_EVERY_MS = 180_000;

/** Starts the schedule; returns the stop function. */
export function startReconciliation(reconcile: () => Promise<void>): () => void {
  let every: ReturnType<typeof setInterval> | null = null;
  const first = setTimeout(() => {
    void reconcile();
    every = setInterval(() => void reconcile(), RECONCILE_EVERY_MS);
  }, RECONCILE_FIRST_MS);
  return () => {
    clearTimeout(first);
    if (every !== null) clearInterval(every);
  };
}
