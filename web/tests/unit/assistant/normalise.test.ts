import { describe, expect, it } from 'vitest';
import { normaliseRequest } from '@/features/assistant/vocabulary/normalise';
import cases from './cases/normalise.json';

describe('normalising a request', () => {
  it.each(cases)('$name', (c) => {
    expect(normaliseRequest(c.line)).toBe(c.expect);
  });
});
