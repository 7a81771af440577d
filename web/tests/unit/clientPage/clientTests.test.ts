import { afterEach, describe, expect, it, vi } from 'vitest';
import { BUILT_IN_TESTS, bandsFor, isNotableChange, itemPoints, levelIndex, scoreDifference, showsLevel, thresholdFor } from '@/features/clients/clientTests/instruments';
import { CATALOG_STORAGE_KEY, FRESH_MS, RETRY_AFTER_FAILURE_MS, TestCatalog, parseCatalog, readStoredCatalog, validEntry } from '@/features/clients/clientTests/catalog';
import { flaggedItems, linkState, type TestLinkRow } from '@/features/clients/clientTests/links';

const test = (id: string) => BUILT_IN_TESTS.find((t) => t.id === id)!;

describe('built-in instruments', () => {
  it.each([
    ['phq9', 'en', 0, 0],
    ['phq9', 'en', 4, 0],
    ['phq9', 'en', 5, 1],
    ['phq9', 'en', 12, 2],
    ['phq9', 'en', 20, 4],
    ['gad7', 'en', 10, 2],
    ['gad7', 'en', 21, 3],
    ['asrs', 'en', 3, 0],
    ['asrs', 'en', 4, 1],
    ['rses', 'en', 14, 0],
    ['rses', 'en', 15, 1],
    ['rses', 'uk', 18, 1],
    ['rses', 'uk', 23, 2],
  ])('%s (%s) score %d -> level %d', (id, locale, score, level) => {
    expect(levelIndex(bandsFor(test(id), locale), score)).toBe(level);
  });

  it('uses the row band when given, capped at the last level', () => {
    expect(levelIndex([4, 9, 14], 0, 2)).toBe(2);
    expect(levelIndex([4, 9, 14], 0, 7)).toBe(2);
    expect(levelIndex([4, 9, 14], 99)).toBe(2);
  });

  it('shows no level for RSES in Russian, one bound only', () => {
    expect(showsLevel(test('rses'), 'ru')).toBe(false);
    expect(showsLevel(test('rses'), 'en')).toBe(true);
  });

  it('scores reversed RSES items from the other end', () => {
    const rses = test('rses');
    expect(rses.reverse).toEqual([1, 4, 5, 7, 8]);
    expect(itemPoints(rses, 1, 0, 4)).toBe(3);
    expect(itemPoints(rses, 0, 0, 4)).toBe(0);
  });

  it('keeps cut-offs and the safety item', () => {
    expect(thresholdFor(test('phq9'), 'en')).toBe(10);
    expect(thresholdFor(test('rses'), 'en')).toBeNull();
    expect(test('phq9').safety).toBe(8);
  });

  it.each([
    ['phq9', 12, 18, true, -6],
    ['phq9', 14, 18, false, -4],
    ['gad7', 8, 11, false, -3],
    ['gad7', 15, 11, true, 4],
    ['asrs', 0, 6, false, -6],
  ])('%s %d after %d: notable %s, difference %d', (id, now, before, notable, diff) => {
    expect(isNotableChange(id, now, before)).toBe(notable);
    expect(scoreDifference(now, before)).toBe(diff);
  });
});

const good = {
  client: true,
  id: 'pcl5',
  questions: 20,
  minutes: 5,
  max: 80,
  bandTo: [32, 80],
  safety: null,
  reverse: [],
  methods: ['emdr'],
  locales: ['en', 'xx'],
  remote: { art: 'https://vantor.app/art/pcl5.webp', title: { en: 'Trauma test' }, scale: { en: 'PCL-5' } },
};

describe('remote catalog validation', () => {
  it('takes a good entry and drops unknown locales', () => {
    expect(validEntry(good)).toMatchObject({ id: 'pcl5', locales: ['en'], threshold: null });
  });

  it.each<[string, object]>([
    ['not for clients', { client: false }],
    ['a bad id', { id: 'PCL-5' }],
    ['an id over 32 characters', { id: 'a'.repeat(33) }],
    ['zero questions', { questions: 0 }],
    ['a safety item out of range', { safety: 20 }],
    ['empty safety items', { safetyItems: [] }],
    ['a reversed item out of range', { reverse: [25] }],
    ['no known locale', { locales: ['xx'] }],
    ['art on another host', { remote: { ...good.remote, art: 'https://elsewhere.example/a.webp' } }],
    ['art over http', { remote: { ...good.remote, art: 'http://vantor.app/a.webp' } }],
    ['a blank title', { remote: { ...good.remote, title: { en: '  ' } } }],
    ['an unknown kind', { kind: 'median' }],
    ['bounds not ending at max', { bandTo: [32, 79] }],
    ['bounds not increasing', { bandTo: [40, 32, 80] }],
    ['a locale bound list not ending at max', { bandToByLocale: { ru: [10, 70] } }],
    ['a kind with min at max', { kind: 'mean', min: 80 }],
    ['level labels of the wrong count', { remote: { ...good.remote, levels: { '2': { en: ['low'] } } } }],
  ])('drops an entry with %s', (_n, patch) => {
    expect(validEntry({ ...good, ...patch })).toBeNull();
  });

  it('keeps thresholds only within 1..max, and each id once', () => {
    expect(validEntry({ ...good, threshold: 81 })?.threshold).toBeNull();
    expect(validEntry({ ...good, threshold: 33 })?.threshold).toBe(33);
    expect(parseCatalog({ version: 1, clientTests: [good, { ...good, minutes: 9 }] })).toHaveLength(1);
    expect(parseCatalog({ version: 2, clientTests: [good] })).toEqual([]);
  });
});

describe('catalog freshness and fallback', () => {
  afterEach(() => localStorage.clear());
  const response = (body: unknown, ok = true) => ({ ok, status: ok ? 200 : 500, json: async () => body }) as Response;

  it('fetches once, stays fresh for 10 min and stores the copy', async () => {
    let now = 1_000_000;
    const fetcher = vi.fn(async (_url: string, _init: RequestInit) => response({ version: 1, clientTests: [good] }));
    const c = new TestCatalog(fetcher, () => now);
    const [a, b] = await Promise.all([c.refresh(), c.refresh()]);
    expect(a).toBe(b);
    expect(fetcher).toHaveBeenCalledTimes(1);
    expect(fetcher.mock.calls[0][1]).toMatchObject({ credentials: 'omit' });
    now += FRESH_MS - 1;
    await c.refresh();
    expect(fetcher).toHaveBeenCalledTimes(1);
    now += 1;
    await c.refresh();
    expect(fetcher).toHaveBeenCalledTimes(2);
    expect(readStoredCatalog()?.map((e) => e.id)).toEqual(['pcl5']);
  });

  it('after a failure falls back to the stored copy and tries again after 30 s, not 10 min', async () => {
    localStorage.setItem(CATALOG_STORAGE_KEY, JSON.stringify({ at: 1, clientTests: [good] }));
    let now = 5_000_000;
    const fetcher = vi.fn(async () => response(null, false));
    const c = new TestCatalog(fetcher, () => now);
    expect((await c.refresh()).map((e) => e.id)).toEqual(['pcl5']);
    now += RETRY_AFTER_FAILURE_MS - 1;
    await c.refresh();
    expect(fetcher).toHaveBeenCalledTimes(1);
    now += 1;
    await c.refresh();
    expect(fetcher).toHaveBeenCalledTimes(2);
  });

  it('checks the stored copy again when reading it, and falls back to the built-ins', () => {
    localStorage.setItem(CATALOG_STORAGE_KEY, JSON.stringify({ at: 1, clientTests: [{ ...good, remote: { ...good.remote, art: 'https://evil.example/x.webp' } }] }));
    expect(readStoredCatalog()).toBeNull();
    expect(new TestCatalog(vi.fn()).current().map((t) => t.id)).toEqual(['phq9', 'rses', 'gad7', 'asrs']);
    localStorage.setItem(CATALOG_STORAGE_KEY, '{not json');
    expect(readStoredCatalog()).toBeNull();
  });
});

describe('link rows', () => {
  const now = Date.parse('2026-12-17T12:00:00Z');
  const link = (over: Partial<TestLinkRow>): TestLinkRow => ({
    id: 'l',
    token: 't',
    test_id: 'phq9',
    locale: 'en',
    created_at: '2026-12-10T00:00:00Z',
    expires_at: '2026-12-24T00:00:00Z',
    sent_at: '2026-12-10T00:00:00Z',
    revoked_at: null,
    completed_at: null,
    score: null,
    band: null,
    flagged: null,
    content: null,
    ...over,
  });
  it.each<[string, Partial<TestLinkRow>, string]>([
    ['waiting', {}, 'waiting'],
    ['answered even when expired', { completed_at: '2026-12-11T00:00:00Z', expires_at: '2026-12-12T00:00:00Z' }, 'answered'],
    ['never sent', { sent_at: null }, 'hidden'],
    ['revoked', { revoked_at: '2026-12-11T00:00:00Z' }, 'hidden'],
    ['expired at this instant', { expires_at: '2026-12-17T12:00:00Z' }, 'expired'],
  ])('%s', (_n, over, state) => expect(linkState(link(over), now)).toBe(state));

  it('flags the answer’s own items, else the safety item that scored', () => {
    const items = Array.from({ length: 9 }, (_, i) => ({ text: `q${i}`, answer: 'a', points: i === 8 ? 2 : 0 }));
    expect(flaggedItems(link({ flagged: true, content: { items } }), test('phq9'))).toEqual([8]);
    expect(flaggedItems(link({ flagged: true, content: { items: items.map((x) => ({ ...x, points: 0 })) } }), test('phq9'))).toEqual([]);
    expect(flaggedItems(link({ flagged: false, content: { items, flaggedItems: [2, 40] } }), test('phq9'))).toEqual([2]);
  });
});
