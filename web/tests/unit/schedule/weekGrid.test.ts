import { describe, expect, it } from 'vitest';
import { dropMoves, dropOverlaps, hourRange, itemBox, layoutColumns, snapStart, ghostStart } from '@/features/schedule/lib/weekLayout';
import { hiddenName } from '@/features/schedule/lib/hiddenNames';
import { priceText } from '@/features/schedule/lib/itemText';
import { eventHue } from '@/features/schedule/lib/eventColors';

const t = (h: number, m: number) => h * 60 + m;
const item = (id: string, from: number, to: number) => ({ id, startMin: from, durationMin: to - from });

describe('hour range', () => {
  it.each([
    ['an early item widens the start', [{ startHour: 9, endHour: 18 }], [item('a', t(7, 0), t(7, 30))], 7, 18],
    ['a late item ending mid-hour rounds up', [{ startHour: 9, endHour: 18 }], [item('a', t(19, 10), t(20, 5))], 9, 21],
    ['no working hours: 8 to 20', [], [], 8, 20],
    ['several ranges: earliest start, latest end', [{ startHour: 10, endHour: 13 }, { startHour: 8, endHour: 11 }, { startHour: 14, endHour: 19 }], [], 8, 19],
    ['zero-length items do not widen', [{ startHour: 9, endHour: 18 }], [item('a', t(5, 0), t(5, 0))], 9, 18],
    ['an item up to midnight', [{ startHour: 9, endHour: 18 }], [item('a', t(22, 0), 1440)], 9, 24],
    ['a range that starts at 23 keeps at least an hour', [{ startHour: 23, endHour: 23 }], [], 23, 24],
  ])('%s', (_n, working, items, start, end) => {
    expect(hourRange(working, items)).toEqual({ startHour: start, endHour: end });
  });
});

describe('columns', () => {
  const cols = (items: ReturnType<typeof item>[]) =>
    Object.fromEntries(layoutColumns(items).map((p) => [p.item.id, [p.column, p.columns]]));

  it.each([
    ['10-11, 10:30-11:30, 11-12 share a group of two', [item('a', t(10, 0), t(11, 0)), item('b', t(10, 30), t(11, 30)), item('c', t(11, 0), t(12, 0))], { a: [0, 2], b: [1, 2], c: [0, 2] }],
    ['back to back items each get the full width', [item('a', t(9, 0), t(10, 0)), item('b', t(10, 0), t(11, 0))], { a: [0, 1], b: [0, 1] }],
    ['three at once take three columns', [item('a', t(9, 0), t(10, 0)), item('b', t(9, 0), t(9, 30)), item('c', t(9, 15), t(9, 45))], { b: [0, 3], a: [1, 3], c: [2, 3] }],
    ['a long item keeps the group open', [item('a', t(9, 0), t(13, 0)), item('b', t(9, 0), t(10, 0)), item('c', t(12, 0), t(14, 0))], { b: [0, 2], a: [1, 2], c: [0, 2] }],
    ['a later item after the group is alone again', [item('a', t(9, 0), t(10, 0)), item('b', t(9, 30), t(10, 30)), item('c', t(11, 0), t(12, 0))], { a: [0, 2], b: [1, 2], c: [0, 1] }],
    ['zero-length items are left out', [item('a', t(9, 0), t(9, 0)), item('b', t(9, 0), t(10, 0))], { b: [0, 1] }],
  ])('%s', (_n, items, expected) => {
    expect(cols(items)).toEqual(expected);
  });
});

describe('boxes and snapping', () => {
  const range = { startHour: 8, endHour: 20 };
  it('an item is placed by its start and cut at the range; short ones keep a minimum height', () => {
    expect(itemBox({ startMin: t(9, 0), durationMin: 120 }, range, 60)).toEqual({ top: 62, height: 116 });
    expect(itemBox({ startMin: t(7, 0), durationMin: 120 }, range, 60)).toEqual({ top: 2, height: 56 });
    expect(itemBox({ startMin: t(9, 0), durationMin: 15 }, range, 60)).toEqual({ top: 62, height: 52 });
    expect(itemBox({ startMin: t(21, 0), durationMin: 60 }, range, 60)).toBeNull();
  });
  it.each([
    ['rounds to the nearest step', 95, 0, 30, t(9, 30)],
    ['subtracts the grab offset', 95, 30, 30, t(9, 0)],
    ['never above the range', -40, 0, 30, t(8, 0)],
    ['never ends below the range', 2000, 0, 30, t(19, 0)],
    ['a step under 5 minutes counts as 5', 61, 0, 1, t(9, 0)],
  ])('drag: %s', (_n, y, grab, step, expected) => {
    expect(snapStart(y, grab, range, 60, step, 60)).toBe(expected);
  });
  it('the ghost slot rounds down to the step', () => {
    expect(ghostStart(119, range, 60, 30)).toBe(t(9, 30));
    expect(ghostStart(5000, range, 60, 30)).toBe(t(19, 30));
  });
});

describe('dropping a dragged item', () => {
  const at = (instanceId: string, dateKey: string, from: number, to: number) => ({ instanceId, dateKey, startMin: from, durationMin: to - from });
  const moving = at('m', '2026-03-03', t(10, 0), t(11, 0));
  const wednesday = [at('w1', '2026-03-04', t(9, 0), t(10, 0)), at('w2', '2026-03-04', t(12, 0), t(13, 0)), at('w3', '2026-03-04', t(15, 0), t(15, 0))];
  it.each([
    ['into a free hour of another day', wednesday, '2026-03-04', t(10, 0), false, true],
    ['overlapping the start of an item', wednesday, '2026-03-04', t(11, 30), true, false],
    ['overlapping the end of an item', wednesday, '2026-03-04', t(9, 30), true, false],
    ['around a shorter item', [at('x', '2026-03-04', t(10, 15), t(10, 30))], '2026-03-04', t(10, 0), true, false],
    ['back to back on both sides', wednesday, '2026-03-04', t(10, 0) + 60, false, true],
    ['onto a zero-length item', wednesday, '2026-03-04', t(14, 30), false, true],
    ['its own old place on the same day', [moving], '2026-03-03', t(10, 0), false, false],
    ['later on its own day, overlapping only itself', [moving], '2026-03-03', t(10, 30), false, true],
  ])('%s', (_n, dayItems, day, start, red, moves) => {
    expect(dropOverlaps(dayItems, moving, start)).toBe(red);
    expect(dropMoves(dayItems, moving, day, start)).toBe(moves);
  });
});

describe('hidden names', () => {
  it.each([
    ['Anna Karenina', 'A. K.'],
    ['anna maria karenina', 'A. M. K.'],
    ['  Lena  ', 'L.'],
    ['Ёлка Ивановна', 'Ё. И.'],
    ['', ''],
  ])('%s -> %s', (name, shown) => {
    expect(hiddenName(name)).toBe(shown);
  });
  it.each<[number | null, boolean, string | null]>([
    [80, false, '$80'],
    [80, true, '•••'],
    [0, true, '•••'],
    [null, true, null],
  ])('price %s, hidden %s -> %s', (price, hidden, shown) => {
    expect(priceText(price, '$', hidden)).toBe(shown);
  });
});

describe('client hue', () => {
  /** FNV-1a written out over code points, independently of the app's loop. */
  const reference = (s: string) => {
    let h = 2166136261n;
    for (const cp of Array.from(s, (c) => BigInt(c.codePointAt(0) as number))) h = ((h ^ cp) * 16777619n) % 4294967296n;
    return Number(h % 360n);
  };
  it.each(['client-1', 'Анна', '😀 emoji', 'a'])('%s', (key) => {
    expect(eventHue(key)).toBe(reference(key));
  });
  it('an empty id falls back to the avatar key; spaces are trimmed', () => {
    expect(eventHue('  ')).toBe(reference('vantor-avatar'));
    expect(eventHue(' x ')).toBe(reference('x'));
  });
});

describe('navigation badge', () => {
  it('counts pending appointments in the next 180 days and each booking request once', async () => {
    const { pendingBadgeCount, pageOccurrences } = await import('@/features/schedule/lib/pageItems');
    const { data, series, rule } = await import('./fixtures');
    const d = data({
      appointments: [
        series({ id: 'p1', dateKey: '2026-03-05', status: 'pending' }),
        series({ id: 'p2', dateKey: '2026-03-02', status: 'pending', recurrence: rule() }),
        series({ id: 'old', dateKey: '2026-02-01', status: 'pending' }),
        series({ id: 'far', dateKey: '2026-12-01', status: 'pending' }),
        series({ id: 'ok', dateKey: '2026-03-05' }),
      ],
    });
    const request = { id: 'r1', status: 'pending', startsAtMs: Date.UTC(2026, 2, 6, 10), durationMin: 50, therapistTimeZone: 'UTC', clientName: 'R', clientEmail: '', clientNote: '', clientPhotoPath: null, photoUrl: null, platform: '', location: null, existingClient: null };
    // p1 once, p2 weekly from 03-09 to 180 days ahead (26 weeks), the request once.
    expect(pendingBadgeCount(d, [request], '2026-03-04')).toBe(1 + 26 + 1);
    // Requests merged into the page's items are still one each.
    expect(pageOccurrences(d, [request], '2026-03-04', new Set()).filter((o) => o.booking)).toHaveLength(1);
  });
});
