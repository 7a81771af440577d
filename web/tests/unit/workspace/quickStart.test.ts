// The start-session button's quick start: the appointment's client when found in time, one press at a time.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { QUICK_START_WAIT_MS, QuickStart } from '@/features/workspace/lib/quickStart';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function setup(findClient: () => Promise<string | null>) {
  const started: Array<string | null> = [];
  const remembered: string[] = [];
  const qs = new QuickStart({
    findClient,
    remember: (id) => remembered.push(id),
    start: async (id) => {
      started.push(id);
    },
  });
  return { qs, started, remembered };
}

const after = (ms: number, v: string | null) => () => new Promise<string | null>((r) => setTimeout(() => r(v), ms));

describe('quick start', () => {
  it.each<[string, () => Promise<string | null>, string | null]>([
    ['found at once', () => Promise.resolve('c1'), 'c1'],
    ['found just in time', after(QUICK_START_WAIT_MS - 1, 'c1'), 'c1'],
    ['found too late: without a client', after(QUICK_START_WAIT_MS + 1, 'c1'), null],
    ['no appointment', () => Promise.resolve(null), null],
    ['the lookup failed', () => Promise.reject(new Error('offline')), null],
  ])('%s', async (_, find, want) => {
    const { qs, started, remembered } = setup(find);
    const done = qs.press();
    await vi.advanceTimersByTimeAsync(QUICK_START_WAIT_MS + 10);
    expect(await done).toBe('started');
    expect(started).toEqual([want]);
    expect(remembered).toEqual(want ? [want] : []);
  });

  it('a second press while the first looks is ignored; a press after it starts again', async () => {
    const { qs, started } = setup(after(1000, 'c1'));
    const first = qs.press();
    expect(await qs.press()).toBe('ignored');
    await vi.advanceTimersByTimeAsync(1000);
    await first;
    const third = qs.press();
    await vi.advanceTimersByTimeAsync(1000);
    expect(await third).toBe('started');
    expect(started).toEqual(['c1', 'c1']);
  });
});
