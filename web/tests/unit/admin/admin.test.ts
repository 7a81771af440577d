import { describe, expect, it } from 'vitest';
import {
  ALL,
  SPINE,
  adminError,
  canAddBlock,
  checkBlockSet,
  filterPrompts,
  formatAge,
  formatDateTime,
  formatDuration,
  initialQuery,
  methodologies,
  methodologyOf,
  packSavedFlash,
  seedBlocks,
} from '@/features/admin';

describe('formatDuration', () => {
  it.each([
    [null, '—'],
    [undefined, '—'],
    [NaN, '—'],
    [0, '0.0s'],
    [4.24, '4.2s'],
    [4.25, '4.3s'],
    [9.94, '9.9s'],
    [9.96, '10s'],
    [42.4, '42s'],
    [59.4, '59s'],
    [59.6, '1m'],
    [185, '3m 5s'],
    [180.2, '3m'],
    [3599.4, '59m 59s'],
    [3599.6, '1h'],
    [7500, '2h 5m'],
    [7200, '2h'],
    [7199, '2h'],
  ])('%s s → %s', (s, want) => {
    expect(formatDuration(s)).toBe(want);
  });
});

describe('formatAge', () => {
  it.each([
    [null, '—'],
    [42, '42s'],
    [59.9, '59s'],
    [60, '1m'],
    [17 * 60 + 59, '17m'],
    [5 * 3600 + 3 * 60 + 10, '5h 3m'],
    [5 * 3600 + 30, '5h'],
    [86_399, '23h 59m'],
    [2 * 86_400 + 4 * 3600, '2d 4h'],
    [2 * 86_400 + 59 * 60, '2d'],
  ])('%s s → %s', (s, want) => {
    expect(formatAge(s)).toBe(want);
  });

  it('shows a dash for missing or invalid dates', () => {
    expect(formatDateTime(null)).toBe('—');
    expect(formatDateTime('not a date')).toBe('—');
    expect(formatDateTime('2026-03-01T10:00:00Z', 'en-GB')).toMatch(/2026/);
  });
});

describe('note block set', () => {
  const block = (i: number) => ({ block_key: ` key${i} `, heading: `Heading ${i}`, instruction: ' Extract. ' });
  const many = (n: number) => Array.from({ length: n }, (_, i) => block(i));

  it.each([
    [0, false],
    [1, true],
    [24, true],
    [25, false],
  ])('%i blocks pass: %s', (n, ok) => {
    const r = checkBlockSet(many(n));
    expect(r.ok).toBe(ok);
    if (!r.ok) expect(r.message).toBe('Need between 1 and 24 blocks');
  });

  it('refuses a blank field and sends trimmed blocks', () => {
    expect(checkBlockSet([block(1), { ...block(2), heading: '  ' }])).toEqual({
      ok: false,
      message: 'Every block needs key, heading, instruction',
    });
    expect(checkBlockSet([block(1)])).toEqual({ ok: true, blocks: [{ block_key: 'key1', heading: 'Heading 1', instruction: 'Extract.' }] });
  });

  it('stops adding at 24 and seeds at most 24', () => {
    expect([23, 24].map(canAddBlock)).toEqual([true, false]);
    expect(seedBlocks(many(30))).toHaveLength(24);
  });
});

describe('prompts', () => {
  const defaults = [
    { key: 'note.spine:summary', label: 'Summary', group: 'note', def: '' },
    { key: 'note.block.cbt:thoughts', label: 'Automatic thoughts', group: 'note', def: '' },
    { key: 'note.block.act', label: 'ACT values', group: 'note', def: '' },
    { key: 'recap.block.cbt:plan', label: 'Plan', group: 'recap', def: '' },
    { key: 'note.block.Bad:x', label: 'Odd', group: 'note', def: '' },
  ];

  it.each([
    ['note.block.cbt:thoughts', 'cbt'],
    ['note.block.act', 'act'],
    ['note.block.Bad:x', null],
    ['note.spine:summary', null],
    ['x.block.gestalt_2:y:z', 'gestalt_2'],
  ])('%s belongs to %s', (key, want) => {
    expect(methodologyOf(key)).toBe(want);
  });

  it('filters by group, methodology and text without regard to case', () => {
    const keys = (group: string, methodology: string, text: string) => filterPrompts(defaults, { group, methodology, text }).map((d) => d.key);
    expect(keys(ALL, SPINE, '')).toEqual(['note.spine:summary', 'note.block.Bad:x']);
    expect(keys(ALL, 'cbt', '')).toEqual(['note.block.cbt:thoughts', 'recap.block.cbt:plan']);
    expect(keys('recap', ALL, '')).toEqual(['recap.block.cbt:plan']);
    expect(keys(ALL, ALL, 'AUTOMATIC')).toEqual(['note.block.cbt:thoughts']);
    expect(keys('note', 'cbt', 'plan')).toEqual([]);
    expect(methodologies(defaults)).toEqual(['act', 'cbt']);
  });

  it('starts the text filter with the first 80 characters of q', () => {
    expect(initialQuery(`?q=${'a'.repeat(100)}`)).toBe('a'.repeat(80));
    expect(initialQuery('?x=1')).toBe('');
  });

  it('takes the code and text of a failed call from the answer, else the transport', () => {
    expect(adminError({ error: 'not_admin', message: 'nope' }, 'HTTP 403')).toMatchObject({ code: 'not_admin', message: 'nope' });
    expect(adminError('<html>', 'HTTP 502')).toMatchObject({ code: 'request_failed', message: 'HTTP 502' });
  });

  it('says when a saved pack needs signing again', () => {
    expect(packSavedFlash('cbt', 'signed', 'reviewed')).toBe('Saved pack cbt as reviewed: the text changed, so it needs signing again');
    expect(packSavedFlash('cbt', 'signed', 'signed')).toBe('Saved pack cbt');
  });
});
