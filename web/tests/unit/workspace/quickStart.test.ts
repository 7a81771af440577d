// The start-session button's quick start: the appointment's client when found in time, one press at a time.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { QUICK_START_WAIT_MS, QuickStart, appointmentClient, type AppointmentSlot } from '@/features/workspace/lib/quickStart';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function setup(findClient: () => Promise<string | null>) {
  const started: Array<string | null> = [];
  const qs = new QuickStart({
    findClient,
    start: async (id) => {
      started.push(id);
    },
  });
  return { qs, started };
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
    const { qs, started } = setup(find);
    const done = qs.press();
    await vi.advanceTimersByTimeAsync(QUICK_START_WAIT_MS + 10);
    expect(await done).toBe('started');
    expect(started).toEqual([want]);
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

const slot = (clientId: string | null, startMin: number, over: Partial<AppointmentSlot> = {}): AppointmentSlot => ({
  kind: 'appointment',
  clientId,
  status: 'confirmed',
  startMin,
  durationMin: 50,
  ...over,
});

describe('the appointment a quick start records for', () => {
  it.each<[string, AppointmentSlot[], number, string | null]>([
    ['the one going on now', [slot('a', 540), slot('b', 600)], 560, 'a'],
    ['two overlapping: the earlier start', [slot('late', 550), slot('early', 530)], 560, 'early'],
    ['none now: the next one today', [slot('past', 400), slot('next', 700), slot('later', 800)], 600, 'next'],
    ['the end minute is no longer now', [slot('a', 540), slot('b', 700)], 590, 'b'],
    ['declined, bookings, blocks and client-less ones do not count', [slot('d', 540, { status: 'declined' }), slot('r', 540, { booking: {} }), slot('k', 540, { kind: 'block' }), slot(null, 540)], 560, null],
    ['nothing left today', [slot('a', 300)], 900, null],
  ])('%s', (_, today, minute, want) => {
    expect(appointmentClient(today, minute)).toBe(want);
  });
});
