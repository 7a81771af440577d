import { describe, expect, it } from 'vitest';
import { normaliseRequest } from '@/features/assistant/vocabulary/normalise';
import { recapRequest } from '@/features/assistant/skills/recapGrammar';
import cases from './cases/recap.json';

describe('recap request grammar', () => {
  it.each(cases)('$name', (c) => {
    expect(recapRequest(normaliseRequest(c.line))).toEqual(c.expect);
  });
});
