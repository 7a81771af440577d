// The client page's polls: 5 s first, each next delay ×1.5 up to 20 s, stopping after a time budget.

export const POLL_FIRST_MS = 5000;
export const POLL_GROWTH = 1.5;
export const POLL_MAX_MS = 20000;
export const PROCESSING_POLL_BUDGET_MS = 30 * 60_000;
export const PORTRAIT_POLL_BUDGET_MS = 12 * 60_000;

export const FILE_PROCESSING = ['uploading', 'ready_for_processing', 'processing', 'submitting', 'awaiting_transcript', 'finalizing'];
export const SESSION_PROCESSING = ['uploading', 'ready_for_transcription', 'transcribing'];

export function nextDelay(previous: number | null): number {
  return previous === null ? POLL_FIRST_MS : Math.min(POLL_MAX_MS, Math.round(previous * POLL_GROWTH));
}

export interface PollTimers {
  now(): number;
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const realTimers: PollTimers = {
  now: () => Date.now(),
  setTimeout: (fn, ms) => setTimeout(fn, ms),
  clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
};

/**
 * Runs `tick` on the growing schedule until it answers false, the budget is spent, or the poll is
 * stopped. A tick that throws counts as "keep polling".
 */
export function startPoll(tick: () => Promise<boolean>, budgetMs: number, timers: PollTimers = realTimers): () => void {
  const started = timers.now();
  let stopped = false;
  let handle: unknown = null;
  const schedule = (previous: number | null) => {
    const delay = nextDelay(previous);
    if (timers.now() + delay - started > budgetMs) return;
    handle = timers.setTimeout(() => {
      if (stopped) return;
      tick()
        .catch(() => true)
        .then((again) => {
          if (again && !stopped) schedule(delay);
        });
    }, delay);
  };
  schedule(null);
  return () => {
    stopped = true;
    if (handle !== null) timers.clearTimeout(handle);
  };
}
