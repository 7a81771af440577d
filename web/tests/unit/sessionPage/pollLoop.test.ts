import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PollLoop } from '@/features/sessionPage/lib/pollLoop';

/** A poll that stays running until the test lets it finish. */
function heldPoll() {
  const releases: (() => void)[] = [];
  let calls = 0;
  const poll = vi.fn(() => {
    calls += 1;
    return new Promise<void>((r) => releases.push(r));
  });
  return { poll, release: async () => { releases.shift()?.(); await vi.advanceTimersByTimeAsync(0); }, calls: () => calls };
}

describe('poll loops', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('a realtime nudge during a poll runs exactly one extra poll; timer ticks then are dropped', async () => {
    const h = heldPoll();
    const loop = new PollLoop({ poll: h.poll, intervalMs: () => 3000, budgetMs: null });
    loop.start();
    await vi.advanceTimersByTimeAsync(3000);
    expect(h.calls()).toBe(1);
    loop.nudge();
    loop.nudge();
    await vi.advanceTimersByTimeAsync(6000); // two timer ticks while the poll runs
    expect(h.calls()).toBe(1);
    await h.release();
    expect(h.calls()).toBe(2);
    await h.release();
    expect(h.calls()).toBe(2);
    loop.stop();
  });

  it('stops at its budget and when the poll says so', async () => {
    const poll = vi.fn(async (): Promise<'stop' | void> => undefined);
    const loop = new PollLoop({ poll, intervalMs: () => 3000, budgetMs: 9000 });
    loop.start();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(poll).toHaveBeenCalledTimes(3);
    expect(loop.active).toBe(false);

    const stopping = vi.fn(async (): Promise<'stop' | void> => (stopping.mock.calls.length >= 2 ? 'stop' : undefined));
    const l2 = new PollLoop({ poll: stopping, intervalMs: () => 5000, budgetMs: null });
    l2.start();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(stopping).toHaveBeenCalledTimes(2);
  });

  it('a failing poll does not end the loop', async () => {
    const poll = vi.fn(async () => {
      throw new Error('offline');
    });
    const loop = new PollLoop({ poll, intervalMs: () => 1000, budgetMs: null });
    loop.start();
    await vi.advanceTimersByTimeAsync(3000);
    expect(poll).toHaveBeenCalledTimes(3);
    loop.stop();
  });
});
