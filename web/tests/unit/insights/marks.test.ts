// @vitest-environment node
// Marks with local overrides, the dialogue subtitle's codes, and the episode cache.
import { describe, expect, it } from 'vitest';
import { dialogueVerbs, markId, marksWithOverrides, type Mark } from '@/features/insights/lib/marks';
import { EpisodeCache, weeksSignature } from '@/features/insights/lib/episodeCache';
import { weeksOfPeriod } from '@/features/insights';
import type { Episode } from '@/features/insights';

const a: Mark = { sessionId: 's1', exampleKey: 'dx:o:1:00' };
const b: Mark = { sessionId: 's2', exampleKey: 'mc:anxiety:feeling:2:00' };

describe('marks with overrides', () => {
  it.each([
    ['no overrides keep the stored marks', [a], [], [a]],
    ['a restore removes a stored mark', [a, b], [[a, false]], [b]],
    ['a hide adds a mark once', [a], [[a, true], [b, true]], [a, b]],
    ['a restore of an unstored mark changes nothing', [], [[b, false]], []],
  ] as Array<[string, Mark[], Array<[Mark, boolean]>, Mark[]]>)('%s', (_, stored, overrides, want) => {
    const map = new Map(overrides.map(([m, reject]) => [markId(m), { mark: m, reject }]));
    expect(marksWithOverrides(stored, map)).toEqual(want);
  });
});

describe('dialogue subtitle codes', () => {
  const rows = (shares: Record<string, number>) => Object.entries(shares).map(([code, share]) => ({ code: code as 'o', share, count: share }));
  it.each([
    [{ o: 30, c: 25, r: 20, e: 10, a: 2, x: 13 }, ['q'], ['a']],
    // No advice at all is still at or under 3 %.
    [{ o: 10, c: 25, r: 40, e: 10, a: 0, x: 15 }, ['r', 'c'], ['a']],
    [{ o: 3, c: 1, r: 60, e: 30, a: 3, x: 3 }, ['r', 'e'], ['o', 'c', 'a', 'x']],
  ])('%j', (shares, top, rare) => {
    const got = dialogueVerbs(rows(shares));
    expect(got.top).toEqual(top);
    expect(got.rare).toEqual(rare);
  });
});

describe('episode cache', () => {
  const ep = (id: string): Episode => ({ id, sessionId: 's', clientId: null, date: '2026-03-02', start: 0, criteria: '', clientResponse: '', rationale: '', rejected: false, before: '', you: '', after: '' });
  const weeks = (found: number) => weeksOfPeriod('2026-03-02', '2026-03-15', [{ week_start: '2026-03-02', found, analyzed: 3, analyzing: 0, error: 0, insufficient: 0, na: 0, error_final: 0, marked: 0 }]);

  it('answers per skill and period while the week figures stay the same, and drops them when they change', () => {
    const cache = new EpisodeCache();
    cache.set('understanding', '1m', weeksSignature(weeks(1)), [ep('e1')]);
    expect(cache.get('understanding', '1m', weeksSignature(weeks(1)))).toEqual([ep('e1')]);
    expect(cache.get('understanding', '3m', weeksSignature(weeks(1)))).toBeNull();
    expect(cache.get('reflection', '1m', weeksSignature(weeks(1)))).toBeNull();
    expect(cache.get('understanding', '1m', weeksSignature(weeks(2)))).toBeNull();
    // Dropped: the old figures do not bring it back.
    expect(cache.get('understanding', '1m', weeksSignature(weeks(1)))).toBeNull();
  });

  it('forgets a skill in every period', () => {
    const cache = new EpisodeCache();
    const sig = weeksSignature(weeks(1));
    cache.set('understanding', '1m', sig, [ep('e1')]);
    cache.set('understanding', '6m', sig, [ep('e2')]);
    cache.set('rupture', '1m', sig, [ep('e3')]);
    cache.dropSkill('understanding');
    expect([cache.get('understanding', '1m', sig), cache.get('understanding', '6m', sig), cache.get('rupture', '1m', sig)]).toEqual([null, null, [ep('e3')]]);
  });
});
