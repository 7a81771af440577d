import { describe, expect, it } from 'vitest';
import { keepGivenName } from '@/features/assistant/grammar/keepName';
import cases from './cases/keepName.json';

describe('keep the given name', () => {
  it.each(cases)('$name', (c) => {
    expect(keepGivenName(c.next, c.current)).toBe(c.expect);
  });
});
