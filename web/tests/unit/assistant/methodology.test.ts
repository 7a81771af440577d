import { describe, expect, it } from 'vitest';
import { detectMethodology } from '@/features/assistant/grammar/methodology';
import file from './cases/methodology.json';

describe('methodology detection', () => {
  it.each(file.cases)('$name', (c) => {
    expect(detectMethodology(c.text, file.catalogue)).toBe(c.expect);
  });
});
