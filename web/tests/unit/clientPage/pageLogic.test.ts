import { afterEach, describe, expect, it, vi } from 'vitest';
import { startPoll, nextDelay, PROCESSING_POLL_BUDGET_MS, type PollTimers } from '@/features/clients/lib/poll';
import { DeferredActions, UNDO_WINDOW_MS } from '@/features/clients/lib/deferred';
import { changeClientTarget, removeAt, restoreAt, tabFrom } from '@/features/clients/lib/pageQuery';
import { firstUsableLine, sessionItems } from '@/features/clients/lib/sessionItems';
import type { SessionRow } from '@/features/clients/api/pageData';

afterEach(() => vi.useRealTimers());

/** Timers whose clock moves only when a timer fires. */
function scriptedTimers() {
  let clock = 0;
  const queue: { at: number; fn: () => void; ms: number }[] = [];
  const timers: PollTimers = {
    now: () => clock,
    setTimeout: (fn, ms) => {
      const t = { at: clock + ms, fn, ms };
      queue.push(t);
      return t;
    },
    clearTimeout: (h) => {
      const i = queue.indexOf(h as (typeof queue)[number]);
      if (i >= 0) queue.splice(i, 1);
    },
  };
  const fire = async () => {
    const t = queue.shift();
    if (!t) return null;
    clock = t.at;
    t.fn();
    await new Promise((r) => setTimeout(r, 0));
    return t.ms;
  };
  return { timers, fire, pending: () => queue.length };
}

describe('processing poll', () => {
  it('waits 5000, 7500, 11250, 16875, then 20000 ms', async () => {
    const s = scriptedTimers();
    const tick = vi.fn(async () => true);
    startPoll(tick, PROCESSING_POLL_BUDGET_MS, s.timers);
    const delays = [];
    for (let i = 0; i < 7; i += 1) delays.push(await s.fire());
    expect(delays).toEqual([5000, 7500, 11250, 16875, 20000, 20000, 20000]);
    expect(tick).toHaveBeenCalledTimes(7);
  });

  it('stops within 30 minutes of its start', async () => {
    const s = scriptedTimers();
    let last = 0;
    const tick = vi.fn(async () => {
      last = s.timers.now();
      return true;
    });
    startPoll(tick, PROCESSING_POLL_BUDGET_MS, s.timers);
    while ((await s.fire()) !== null);
    expect(last).toBeLessThanOrEqual(30 * 60_000);
    expect(last).toBeGreaterThan(30 * 60_000 - 20_000);
    expect(tick.mock.calls.length).toBeGreaterThan(80);
  });

  it('ends when a tick answers false, and on stop', async () => {
    const s = scriptedTimers();
    startPoll(async () => false, PROCESSING_POLL_BUDGET_MS, s.timers);
    await s.fire();
    expect(s.pending()).toBe(0);
    const s2 = scriptedTimers();
    const stop = startPoll(async () => true, PROCESSING_POLL_BUDGET_MS, s2.timers);
    stop();
    expect(s2.pending()).toBe(0);
  });

  it('caps the growth at 20 s', () => {
    expect(nextDelay(null)).toBe(5000);
    expect(nextDelay(16875)).toBe(20000);
    expect(nextDelay(20000)).toBe(20000);
  });
});

describe('deferred delete', () => {
  it('makes no call before 6 s and one after', () => {
    vi.useFakeTimers();
    const d = new DeferredActions();
    const run = vi.fn();
    d.schedule('s1', run);
    vi.advanceTimersByTime(UNDO_WINDOW_MS - 1);
    expect(run).toHaveBeenCalledTimes(0);
    vi.advanceTimersByTime(1);
    expect(run).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(60_000);
    expect(run).toHaveBeenCalledTimes(1);
  });

  it('an undo within the window makes no call; a newer delete of the same item wins', () => {
    vi.useFakeTimers();
    const d = new DeferredActions();
    const first = vi.fn();
    const second = vi.fn();
    d.schedule('s1', first);
    vi.advanceTimersByTime(3000);
    expect(d.cancel('s1')).toBe(true);
    vi.advanceTimersByTime(10_000);
    expect(first).not.toHaveBeenCalled();
    d.schedule('s2', first);
    d.schedule('s2', second);
    vi.advanceTimersByTime(UNDO_WINDOW_MS);
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
  });
});

describe('move rollback', () => {
  const list = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];
  it('puts a failed move back at its old index', () => {
    const { list: without, index, item } = removeAt(list, 'b');
    expect(without.map((x) => x.id)).toEqual(['a', 'c']);
    expect(restoreAt(without, item!, index).map((x) => x.id)).toEqual(['a', 'b', 'c']);
  });
  it('clamps the index when the list shrank meanwhile, and never duplicates', () => {
    const { index, item } = removeAt(list, 'c');
    expect(restoreAt([{ id: 'a' }], item!, index).map((x) => x.id)).toEqual(['a', 'c']);
    expect(restoreAt(list, list[0], 2)).toHaveLength(3);
  });
});

describe('query parameters', () => {
  const now = Date.parse('2026-12-17T12:00:00Z');
  const sessions = [
    { id: 'old', created_at: '2026-12-17T11:40:00Z' },
    { id: 'late', created_at: '2026-12-17T11:58:00Z' },
    { id: 'first', created_at: '2026-12-17T11:55:00Z' },
  ];
  it.each([
    ['10 minutes ago: the earliest session from then', String(now - 10 * 60_000), 'first'],
    ['exactly 15 minutes ago still counts', String(now - 15 * 60_000), 'first'],
    ['older than 15 minutes is ignored', String(now - 16 * 60_000), null],
    ['not a number is ignored', 'soon', null],
    ['after every session gives none', String(now - 60_000), null],
  ])('%s', (_n, raw, expected) => expect(changeClientTarget(raw, sessions, now)).toBe(expected));

  it.each([
    ['tests', true, 'tests'],
    ['tests', false, 'sessions'],
    ['files', false, 'files'],
    ['overview', true, 'overview'],
    ['nonsense', true, 'sessions'],
    [undefined, true, 'sessions'],
  ])('tab %s with tests %s -> %s', (raw, on, tab) => expect(tabFrom(raw, on)).toBe(tab));
});

describe('session items', () => {
  const s = (id: string, over: Partial<SessionRow>): SessionRow => ({
    id,
    client_id: 'c',
    session_date: null,
    status: 'ready',
    title: null,
    ai_title: null,
    failure_code: null,
    audio_deleted_at: null,
    created_at: '2026-01-01T00:00:00Z',
    ...over,
  });
  const texts = { untitled: 'Untitled session', recording: 'Session recording' };

  it('numbers sessions chronologically and picks titles in order', () => {
    const rows = [
      s('c', { session_date: '2026-03-01', created_at: '2026-03-02T00:00:00Z', status: 'transcribing' }),
      s('b', { session_date: '2026-02-01', ai_title: 'From the service' }),
      s('a', { session_date: '2026-02-01', created_at: '2025-12-01T00:00:00Z', title: '  Mine ' }),
      s('d', { created_at: '2026-04-01T00:00:00Z' }),
      s('e', { created_at: '2026-05-01T00:00:00Z', status: 'failed' }),
    ];
    const notes = [
      { id: 'n1', session_id: 'd', created_at: '2026-04-02T00:00:00Z', body: '# Heading\n- **Slept badly** all week (source: t1)', edited_body: null },
      { id: 'n0', session_id: 'd', created_at: '2026-04-01T00:00:00Z', body: 'older', edited_body: null },
    ];
    const items = sessionItems(rows, notes, [{ id: 't', session_id: 'b', duration_seconds: 20 }], 'e', texts);
    expect(items.map((i) => [i.id, i.position, i.title])).toEqual([
      ['c', 3, 'Session recording'],
      ['b', 2, 'From the service'],
      ['a', 1, 'Mine'],
      ['d', 4, 'Slept badly all week'],
      ['e', 5, 'Session recording'],
    ]);
    expect(items[1].durationMinutes).toBe(1);
    expect(items[0].processing).toBe('transcribing');
    expect(items[4]).toMatchObject({ processing: 'moving', canRetry: true, isFailed: true });
  });

  it('shortens a long note line at a word boundary', () => {
    const long = `${'word '.repeat(30)}end`;
    const [item] = sessionItems([s('x', {})], [{ id: 'n', session_id: 'x', created_at: '2026-01-01', body: long, edited_body: null }], [], null, texts);
    expect(item.title.length).toBeLessThanOrEqual(78);
    expect(item.title.endsWith('word…')).toBe(true);
  });

  it.each([
    ['## Only a heading', null],
    ['1. **Bold** item (источник: сессия 3)', 'Bold item'],
    ['*   spaced    out  ', 'spaced out'],
  ])('usable line of %j', (text, line) => expect(firstUsableLine(text)).toBe(line));
});
