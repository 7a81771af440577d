import { beforeEach, describe, expect, it } from 'vitest';
import { oncePerPage, resetOncePerPageForTests } from '../../../src/lib/oncePerPage';

describe('once-per-page flag', () => {
  beforeEach(() => resetOncePerPageForTests());

  it('answers true once per name and false afterwards', () => {
    expect(oncePerPage('announcement')).toBe(true);
    expect(oncePerPage('announcement')).toBe(false);
    expect(oncePerPage('announcement')).toBe(false);
    expect(oncePerPage('other')).toBe(true);
  });
});
