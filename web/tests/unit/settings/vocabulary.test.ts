// @vitest-environment node
// The personal vocabulary: length, the limit of 100, and words of client names kept out.
import { describe, expect, it } from 'vitest';
import { checkTerm, nameWords } from '@/features/settings';

const names = nameWords(['Anna  Karenina', 'Li', 'O Bo', 'Élise Martin']);

describe('vocabulary', () => {
  it('takes the lower-cased words of two characters or more', () => {
    expect([...names].sort()).toEqual(['anna', 'bo', 'karenina', 'li', 'martin', 'élise']);
  });

  it.each([
    ['  countertransference ', 10, { ok: true, term: 'countertransference' }],
    ['a', 0, { ok: false, reason: 'too_short' }],
    ['  a ', 0, { ok: false, reason: 'too_short' }],
    ['ok', 0, { ok: true, term: 'ok' }],
    ['schema', 99, { ok: true, term: 'schema' }],
    ['schema', 100, { ok: false, reason: 'full' }],
    ['talk with ANNA', 3, { ok: false, reason: 'client_name' }],
    ['Élise', 3, { ok: false, reason: 'client_name' }],
    ['annabelle effect', 3, { ok: true, term: 'annabelle effect' }],
    ['projective identification', 3, { ok: true, term: 'projective identificatio' }],
  ])('%j with %i terms', (typed, count, want) => {
    expect(checkTerm(typed, count, names)).toEqual(want);
  });
});
