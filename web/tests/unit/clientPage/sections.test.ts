import { describe, expect, it } from 'vitest';
import { activeBlocks, displayedSections, isEarlier, methodSet, monthsSince, reviewBadge } from '@/features/clients/portrait/sections';
import { parseStructure, serializeStructure, type PortraitPoint, type PortraitSection } from '@/features/clients/portrait/structure';

const NAMES: Record<string, string> = {
  risks: 'Risks',
  'where-we-are-now': 'Where we are now',
  'last-agreements': 'Agreements from last session',
  medications: 'Medications',
  'sensitivity-zones': 'Sensitivity zones',
  'cbt:cognitive-profile': 'Cognitive profile',
};
const name = (k: string) => NAMES[k] ?? k;

const point = (over: Partial<PortraitPoint> = {}): PortraitPoint => ({
  id: 'p1',
  text: 'A point',
  citations: [],
  edited: false,
  updatedAt: '2026-01-01T00:00:00Z',
  level: null,
  createdInSessionId: null,
  lastSeenAt: null,
  ...over,
});

const section = (over: Partial<PortraitSection>): PortraitSection => ({ id: 's', type: 'basic', heading: '', updatedAt: '', width: 'full', points: [], ...over });

describe('displayed sections', () => {
  const active = [
    { blockKey: 'risks', width: 'half' as const },
    { blockKey: 'where-we-are-now', width: 'full' as const },
  ];

  it('adds empty sections for active keys, names keyed ones and orders by the layout', () => {
    const out = displayedSections([section({ id: 'a', blockKey: 'where-we-are-now', points: [point()] })], active, name, ['cbt']);
    expect(out.map((s) => [s.id, s.blockKey, s.heading, s.width])).toEqual([
      ['sec_risks', 'risks', 'Risks', 'half'],
      ['a', 'where-we-are-now', 'Where we are now', 'full'],
    ]);
  });

  it('matches an unkeyed section by its heading, case and blanks ignored', () => {
    const out = displayedSections([section({ id: 'x', heading: '  RISKS ', points: [point()] })], active, name, ['cbt']);
    expect(out[0]).toMatchObject({ id: 'x', blockKey: 'risks', heading: 'Risks' });
    expect(out).toHaveLength(2);
  });

  it.each([
    ['an optional block with points stays', 'medications', [point()], ['cbt'], true],
    ['an optional block without points goes', 'medications', [], ['cbt'], false],
    ['an optional block hidden by the method goes', 'medications', [point()], ['coaching_icf'], false],
    ['a non-optional inactive block goes', 'cbt:cognitive-profile', [point()], ['cbt'], false],
  ])('%s', (_n, key, points, slugs, kept) => {
    const out = displayedSections([section({ id: 'o', blockKey: key, points })], active, name, slugs);
    expect(out.some((s) => s.id === 'o')).toBe(kept);
  });

  it('keeps sections without a key after the layout, and the filled duplicate of a key', () => {
    const out = displayedSections(
      [
        section({ id: 'free', heading: 'My own' }),
        section({ id: 'empty', blockKey: 'risks' }),
        section({ id: 'full', blockKey: 'risks', points: [point()] }),
        section({ id: 'med', blockKey: 'medications', points: [point()] }),
      ],
      active,
      name,
      ['cbt'],
    );
    expect(out.map((s) => s.id)).toEqual(['full', 'sec_where_we_are_now', 'free', 'med']);
  });

  it('takes the active keys from the effective layout, without hidden blocks', () => {
    const keys = activeBlocks([], [{ slug: 'group_goal_100', id: 'm-g' }], 'm-g').map((a) => a.blockKey);
    expect(keys).not.toContain('risks');
    expect(keys).toContain('last-agreements');
    expect(keys.slice(0, 2)).toEqual(['last-agreements', 'group_goal_100:participants-goals']);
  });

  it('builds the method set from the current method family', () => {
    const cbt = { slug: 'cbt', id: '1' };
    const act = { slug: 'act', id: '2' };
    const group = { slug: 'group_goal_100', id: '3' };
    expect(methodSet(cbt, [act, group])).toEqual([cbt, act]);
    expect(methodSet(act, [cbt, act, group])).toEqual([cbt, act]);
    expect(methodSet(group, [cbt, group])).toEqual([group]);
  });
});

describe('point aging', () => {
  const now = new Date('2026-12-17T12:00:00Z');
  it.each([
    ['risks seen 7 months ago', 'risks', point({ lastSeenAt: '2026-05-10' }), true],
    ['risks seen 5 months ago', 'risks', point({ lastSeenAt: '2026-07-10' }), false],
    ['medications on its 6th month day', 'medications', point({ lastSeenAt: '2026-06-17' }), true],
    ['medications a day short of 6 months', 'medications', point({ lastSeenAt: '2026-06-18' }), false],
    ['who-is-this-person two years ago', 'who-is-this-person', point({ lastSeenAt: '2024-12-01' }), false],
    ['client-language never ages', 'client-language', point({ lastSeenAt: '2020-01-01' }), false],
    ['a lens block after a year, from updated_at', 'cbt:cognitive-profile', point({ updatedAt: '2025-12-01T09:00:00Z' }), true],
    ['an edited point never ages', 'risks', point({ lastSeenAt: '2020-01-01', edited: true }), false],
    ['no date at all', 'risks', point({ updatedAt: '' }), false],
  ])('%s', (_n, key, p, earlier) => {
    expect(isEarlier(p, key, now)).toBe(earlier);
  });

  it('counts whole months in UTC', () => {
    expect(monthsSince('2026-11-18', now)).toBe(0);
    expect(monthsSince('2026-11-17', now)).toBe(1);
    expect(monthsSince('2025-12-31', now)).toBe(11);
  });
});

describe('review badge', () => {
  it.each([
    [null, null],
    [0.8, null],
    [0.75, null],
    [0.7, 'warning'],
    [0.6, 'warning'],
    [0.59, 'critical'],
  ])('%s -> %s', (score, badge) => expect(reviewBadge(score)).toBe(badge));
});

describe('portrait structure', () => {
  it('reads legacy ids, wrong types as empty, and writes snake case back', () => {
    const s = parseStructure(JSON.stringify({ sections: [{ heading: 'H', width: 'weird', points: [{ text: 5, level: 'risk', last_seen_at: '2026-01-02' }] }], segments: { g1: { text: 'hi', start_seconds: 'x' } } }));
    expect(s?.sections[0]).toMatchObject({ id: 'legacy-section-0', type: 'basic', width: 'full' });
    expect(s?.sections[0].points[0]).toMatchObject({ id: 'legacy-point-0-0', text: '', level: 'risk', lastSeenAt: '2026-01-02' });
    expect(s?.segments.g1).toMatchObject({ text: 'hi', startSeconds: null, sessionId: null });
    const back = serializeStructure(s!) as { sections: { points: { last_seen_at: string }[] }[] };
    expect(back.sections[0].points[0].last_seen_at).toBe('2026-01-02');
  });

  it.each([null, '{}', '{"sections":[]}', 'not json', 42])('rejects %j', (raw) => expect(parseStructure(raw)).toBeNull());
});
