// The profile load belongs to its user: a sign-out or another user never sees the last one's row.
import { describe, expect, it } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { useProfileLoad } from '@/features/account';

/** A cloud whose profile reads answer only when the test lets them. */
function cloud() {
  const waiting = new Map<string, (row: unknown) => void>();
  let userId = '';
  const q = {
    select: () => q,
    eq: (_c: string, id: string) => ((userId = id), q),
    maybeSingle: () => {
      const id = userId;
      return new Promise((resolve) => waiting.set(id, (row) => resolve({ data: row, error: null })));
    },
  };
  return { client: { from: () => q } as unknown as SupabaseClient, answer: (id: string) => waiting.get(id)?.({ id, display_name: id }) };
}

describe('useProfileLoad', () => {
  it('drops the row at sign-out and never shows it to the next user', async () => {
    const c = cloud();
    const { result, rerender } = renderHook(({ uid }) => useProfileLoad(uid ? c.client : null, uid), { initialProps: { uid: 'A' as string | null } });
    expect(result.current.load.status).toBe('loading');
    await act(async () => c.answer('A'));
    await waitFor(() => expect(result.current.load).toEqual({ status: 'loaded', profile: { id: 'A', display_name: 'A' } }));
    rerender({ uid: null });
    expect(result.current.load.status).toBe('loading');
    rerender({ uid: 'B' });
    // B's row has not come yet: A's row is not B's.
    expect(result.current.load.status).toBe('loading');
    await act(async () => c.answer('B'));
    await waitFor(() => expect(result.current.load).toEqual({ status: 'loaded', profile: { id: 'B', display_name: 'B' } }));
  });
});
