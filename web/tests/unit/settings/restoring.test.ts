// @vitest-environment node
// A failed profile write shows the previous value again and says it failed.
import { describe, expect, it } from 'vitest';
import { writeRestoring } from '@/features/settings/lib/restoring';

describe('writeRestoring', () => {
  it.each([
    ['succeeds', async () => ({ error: null }), true, ['Europe/Kyiv']],
    ['answers an error', async () => ({ error: { message: 'denied' } }), false, ['Europe/Kyiv', 'Europe/Lisbon']],
    ['throws', async () => Promise.reject(new Error('offline')), false, ['Europe/Kyiv', 'Europe/Lisbon']],
  ])('when the write %s', async (_what, write, ok, shownAfter) => {
    const shown: string[] = [];
    const written: string[] = [];
    const result = await writeRestoring('Europe/Lisbon', 'Europe/Kyiv', (v) => shown.push(v), (v) => {
      written.push(v);
      return write();
    });
    expect(result).toBe(ok);
    expect(written).toEqual(['Europe/Kyiv']);
    expect(shown).toEqual(shownAfter);
  });
});
