import { beforeEach, describe, expect, it, vi } from 'vitest';
import { oncePerPage, resetOncePerPageForTests } from '@/lib/oncePerPage';

describe('once-per-page flag', () => {
  beforeEach(() => resetOncePerPageForTests());

  it('answers true the first time and false afterwards', () => {
    expect([oncePerPage(), oncePerPage(), oncePerPage()]).toEqual([true, false, false]);
  });

  it('is fresh on a new page', async () => {
    expect(oncePerPage()).toBe(true);
    vi.resetModules();
    const fresh = await import('@/lib/oncePerPage');
    expect(fresh.oncePerPage()).toBe(true);
    expect(fresh.oncePerPage()).toBe(false);
  });
});
