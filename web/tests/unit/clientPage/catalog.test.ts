import { describe, expect, it } from 'vitest';
import {
  LENS_BLOCKS,
  METHOD_SLUGS,
  UNIVERSAL_BLOCKS,
  defaultPreferences,
  effectivePreferences,
  isBlockHidden,
  lookupBlock,
  methodBlocks,
  type PreferenceRow,
} from '@/features/clients/portrait/catalog';

const row = (blockKey: string, methodologyId: string | null, enabled: boolean, sortOrder: number, added = false): PreferenceRow => ({
  blockKey,
  methodologyId,
  enabled,
  sortOrder,
  width: 'full',
  added,
});

describe('block catalog', () => {
  it('holds 13 universal blocks and 28 methods, every key once', () => {
    expect(UNIVERSAL_BLOCKS).toHaveLength(13);
    expect(METHOD_SLUGS).toHaveLength(28);
    const keys = [...UNIVERSAL_BLOCKS, ...Object.values(LENS_BLOCKS).flat()].map((e) => e.blockKey);
    expect(new Set(keys).size).toBe(keys.length);
    expect(keys.filter((k) => k.includes(':')).every((k) => METHOD_SLUGS.includes(k.split(':')[0]))).toBe(true);
  });

  it('gives a method without own defaults its first block and 200 + 10 × position', () => {
    expect(methodBlocks('compassion_focused').map((e) => [e.blockKey, e.defaultEnabled, e.defaultSortOrder])).toEqual([
      ['compassion_focused:three-systems', true, 200],
      ['compassion_focused:shame-self-criticism', false, 210],
      ['compassion_focused:flows-fears', false, 220],
      ['compassion_focused:compassionate-self', false, 230],
    ]);
  });

  it('looks blocks up with their flags', () => {
    expect(lookupBlock('risks')).toMatchObject({ group: 'safety', locked: true });
    expect(lookupBlock('last-agreements')).toMatchObject({ liveFromNotes: true, autoAdd: true, defaultSortOrder: 15 });
    expect(lookupBlock('my-notes')).toMatchObject({ manualEntry: true, defaultEnabled: false });
    expect(lookupBlock('cbt:cognitive-profile')).toMatchObject({ group: 'lens', methodologySlug: 'cbt', defaultSortOrder: 40 });
    expect(lookupBlock('cbt:nope')).toBeNull();
  });

  it.each([
    [['group_goal_100'], 'before-session', true],
    [['group_goal_100'], 'risks', true],
    [['group_goal_100', 'cbt'], 'before-session', false],
    [['group_goal_100', 'cbt'], 'risks', false],
    [['coaching_icf'], 'before-session', false],
    [['motivational_interviewing'], 'involvement-alliance', true],
    [[], 'risks', false],
  ])('hidden for %j: %s -> %s', (slugs, key, hidden) => {
    expect(isBlockHidden(key, slugs)).toBe(hidden);
  });

  it('default preferences: universal rows then the lens rows of methods with an id', () => {
    const rows = defaultPreferences(['cbt', 'act'], { cbt: 'm-cbt' });
    expect(rows.slice(0, 13).every((r) => r.methodologyId === null && r.width === 'full')).toBe(true);
    expect(rows.slice(13).map((r) => r.blockKey)).toEqual(methodBlocks('cbt').map((e) => e.blockKey));
    expect(rows.slice(13).every((r) => r.methodologyId === 'm-cbt')).toBe(true);
  });
});

describe('effective preferences', () => {
  const cbt = { slug: 'cbt', id: 'm-cbt' };
  const act = { slug: 'act', id: 'm-act' };

  it.each<[string, PreferenceRow[], [string, boolean, number][]]>([
    ['no stored rows: all defaults', [], [['risks', true, 10], ['where-we-are-now', true, 30], ['cbt:cognitive-profile', true, 40], ['act:values-committed-action', false, 20]]],
    [
      'stored universal rows lacking last-agreements get it appended',
      [row('risks', null, true, 10), row('where-we-are-now', null, false, 20)],
      [['last-agreements', true, 15], ['where-we-are-now', false, 20]],
    ],
    ['a lens row of another method without "added" stays off', [row('act:fusion-avoidance', 'm-act', true, 30)], [['act:fusion-avoidance', false, 30]]],
    ['a lens row of another method with "added" is on', [row('act:fusion-avoidance', 'm-act', true, 30, true)], [['act:fusion-avoidance', true, 30]]],
    ['the primary method keeps its stored value', [row('cbt:thought-diary-experiments', 'm-cbt', true, 5)], [['cbt:thought-diary-experiments', true, 5]]],
  ])('%s', (_name, stored, expected) => {
    const out = effectivePreferences(stored, [cbt, act], 'm-cbt');
    for (const [key, enabled, order] of expected) {
      expect(out.find((r) => r.blockKey === key), key).toMatchObject({ enabled, sortOrder: order });
    }
  });

  it('puts universal rows first, then each method of the set', () => {
    const out = effectivePreferences([], [cbt, act], 'm-cbt');
    const firstLens = out.findIndex((r) => r.methodologyId !== null);
    expect(out.slice(firstLens).every((r) => r.methodologyId !== null)).toBe(true);
    expect(out.filter((r) => r.methodologyId === 'm-act').every((r) => !r.enabled)).toBe(true);
  });
});

describe('block names', () => {
  it('every catalog block has a name in every locale, and no locale names a block the catalog lacks', async () => {
    const { rawDictionaries, LOCALES } = await import('@/i18n');
    const all = await rawDictionaries();
    const keys = [...UNIVERSAL_BLOCKS, ...Object.values(LENS_BLOCKS).flat()].map((e) => e.blockKey).sort();
    for (const loc of LOCALES) {
      const blocks = all[loc].clientPage.overview.blocks;
      expect(Object.keys(blocks).sort(), loc).toEqual(keys);
      expect(Object.values(blocks).every((b) => b.name.trim() !== ''), loc).toBe(true);
    }
  });
});
