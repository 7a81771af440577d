import { describe, expect, it } from 'vitest';
import { annotatedKeyword, highlightRanges, rankItems, scoreItem, scoreText, stem } from '@/features/commandPalette/lib/match';
import { shownGroups } from '@/features/commandPalette/lib/groups';
import { readRecents, rememberRecent, RECENT_LIMIT } from '@/features/commandPalette/lib/recents';
import type { PaletteGroup } from '@/features/commandPalette';

describe('palette score', () => {
  it.each([
    ['Anna Keller', 'ann', 1000],
    ['Anna Keller', 'ANNA', 1000],
    ['abcdkeller', 'kel', 496], // found at 4 after a letter
    ['abc keller', 'kel', 796], // found at 4 after a blank
    ['abc-keller', 'kel', 796],
    ['abc/keller', 'kel', 796],
    ['abc,keller', 'kel', 796],
    ['k_e_l', 'kel', 100 - 4], // letters in order, spread 4
    ['keller', 'zz', null],
    ['x\u00a0cd', 'X c', 1000],
  ])('%s ~ %s -> %s', (text, q, want) => {
    expect(scoreText(text, q)).toBe(want);
  });

  it('takes the best of label, description and keywords and drops non-matches', () => {
    expect(scoreItem({ label: 'Zed', keywords: ['anna@example.com'] }, 'anna')).toBe(1000);
    const ranked = rankItems(
      [
        { label: 'Paul', description: 'xxanna' },
        { label: 'Nobody' },
        { label: 'Anna' },
      ],
      'anna',
    );
    expect(ranked.map((r) => r.label)).toEqual(['Anna', 'Paul']);
  });
});

describe('palette highlight', () => {
  it('marks the whole query when it occurs', () => {
    expect(highlightRanges('Anna Keller', 'kel')).toEqual([[5, 8]]);
  });

  it('marks another inflected Russian form through the stem', () => {
    // "тревогой" -> stem "тревог" marks the start of "тревоги" and "тревога"
    const text = 'Работа с тревоги и тревога';
    const r = highlightRanges(text, 'тревогой');
    expect(r.map(([s, e]) => text.slice(s, e))).toEqual(['тревог', 'тревог']);
  });

  it('treats ё as е', () => {
    const text = 'Ёлкина';
    expect(highlightRanges(text, 'елк')).toEqual([[0, 3]]);
  });

  it('fuzzy runs merge and are dropped across words in a long text', () => {
    expect(highlightRanges('abcdef', 'acd')).toEqual([
      [0, 1],
      [2, 4],
    ]);
    expect(highlightRanges('abcdef', 'acd', false)).toEqual([]);
    expect(highlightRanges('one two three four five', 'oetw')).toEqual([]);
  });

  it('stems keep at least three letters', () => {
    expect(stem('тревогой')).toBe('тревог');
    expect(stem('мама')).toBe('мам');
    expect(stem('она')).toBeNull();
  });

  it('annotates the keyword that beats the label', () => {
    expect(annotatedKeyword({ label: 'Anna', keywords: ['anna@x.org', 'zorro@y.org'] }, 'zorro')).toBe('zorro@y.org');
    expect(annotatedKeyword({ label: 'Anna', keywords: ['a/zorro'] }, 'zorro')).toBeNull();
    expect(annotatedKeyword({ label: 'Anna', description: 'd', keywords: ['zorro'] }, 'zorro')).toBeNull();
  });
});

describe('palette groups', () => {
  const groups: PaletteGroup[] = [
    { heading: 'Clients', items: [{ id: 'a', label: 'Anna' }, { id: 'b', label: 'Boris' }] },
    { heading: 'Hidden', items: [{ id: 'h', label: 'Hidden thing' }], hideWhenEmpty: true },
  ];
  const base = { groups, scope: null, recentIds: [], remote: null, remoteLoading: false, hasRemote: false };

  it('shows recent items that still exist first, then the groups', () => {
    const out = shownGroups({ ...base, query: '', recentIds: ['gone', 'b'], recentHeading: 'Recent', extraRecentIds: ['b', 'a'], extraRecentHeading: 'Recent clients' });
    expect(out.map((g) => [g.heading, g.items.map((i) => i.id)])).toEqual([
      ['Recent', ['b']],
      ['Recent clients', ['a']],
      ['Clients', ['a', 'b']],
    ]);
  });

  it('offers the create entry with the trimmed query only when nothing matches and nothing loads', () => {
    let made = '';
    const create = { label: (q: string) => `Add “${q}”`, onSelect: (q: string) => (made = q) };
    const out = shownGroups({ ...base, query: '  Zed  ', create });
    expect(out).toHaveLength(1);
    expect(out[0].items[0].id).toBe('__create__');
    out[0].items[0].onSelect?.();
    expect(made).toBe('Zed');
    expect(shownGroups({ ...base, query: 'Zed', create, hasRemote: true, remoteLoading: true })).toEqual([]);
    expect(shownGroups({ ...base, query: 'ann', create })[0].items.map((i) => i.id)).toEqual(['a']);
  });

  it('inside a scope shows only its actions', () => {
    const scope = { id: 's', label: 'Start', scopeHeading: 'Choose', actions: [{ id: 'x', label: 'Xena' }, { id: 'y', label: 'Yuri' }] };
    expect(shownGroups({ ...base, query: 'yu', scope })).toEqual([{ heading: 'Choose', items: [scope.actions[1]] }]);
  });
});

describe('palette recents', () => {
  it('keeps at most 8 ids, newest first, and reads garbage as empty', () => {
    localStorage.setItem('k', '{"not":"a list"}');
    expect(readRecents('k')).toEqual([]);
    for (let i = 0; i < 12; i += 1) rememberRecent('k', `id${i}`);
    rememberRecent('k', 'id5');
    const got = readRecents('k');
    expect(got).toHaveLength(RECENT_LIMIT);
    expect(got.slice(0, 2)).toEqual(['id5', 'id11']);
  });
});
