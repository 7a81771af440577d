// The client page component on the fake cloud: its states, tabs and the deferred session delete.
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { signedInClient } from '../helpers';
import { ClientPage } from '@/features/clients/components/ClientPage';
import { clientPageCache } from '@/features/clients/lib/pageState';
import { resetSharedMethodologiesForTests } from '@/features/clients/api/pageData';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let sb: SupabaseClient;

beforeAll(async () => {
  cloud = await startFakeCloud();
  sb = (await signedInClient(cloud)).client;
});
afterAll(async () => cloud.close());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  clientPageCache.signOut();
  resetSharedMethodologiesForTests();
});

function show(clientId: string, query: Record<string, string> = {}) {
  const navigate = vi.fn();
  const replace = vi.fn();
  render(<ClientPage cloud={() => sb} clientId={clientId} query={query} navigate={navigate} replace={replace} />);
  return { navigate, replace };
}

describe('client page', () => {
  it('shows "Client not found." for an unknown client', async () => {
    show('client-none');
    expect(await screen.findByText('Client not found.', undefined, { timeout: 10_000 })).toBeTruthy();
  });

  it('shows a signed-out reader the sign-in line and a missing backend the set-up line', async () => {
    const anon = (await import('@supabase/supabase-js')).createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false } });
    render(<ClientPage cloud={() => anon} clientId="client-1" query={{}} navigate={vi.fn()} replace={vi.fn()} />);
    expect(await screen.findByText('Sign in to open this client.')).toBeTruthy();
    cleanup();
    render(<ClientPage cloud={() => null} clientId="client-1" query={{}} navigate={vi.fn()} replace={vi.fn()} />);
    expect(await screen.findByText('Vantor is not set up yet.')).toBeTruthy();
  });

  it('lists the sessions and hides a deleted one at once, calling the service only after 6 s', async () => {
    const seeded = cloud.tables.table('sessions').find((s) => s.id === 'session-c1-2');
    show('client-1');
    const rows = await screen.findAllByTestId('client-session');
    expect(rows).toHaveLength(3);
    const target = rows.find((r) => r.getAttribute('data-session-id') === 'session-c1-2')!;
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const trigger = within(target).getByTestId('client-session-menu');
    trigger.focus();
    fireEvent.keyDown(trigger, { key: 'Enter' });
    fireEvent.click(await screen.findByTestId('client-session-delete'));
    fireEvent.click(await screen.findByTestId('client-session-delete-confirm'));
    await waitFor(() => expect(screen.getAllByTestId('client-session')).toHaveLength(2));
    const deletes = () => cloud.calls.filter((c: { name: string }) => c.name === 'delete_session').length;
    await act(async () => {
      vi.advanceTimersByTime(5900);
    });
    expect(deletes()).toBe(0);
    await act(async () => {
      vi.advanceTimersByTime(200);
    });
    await waitFor(() => expect(deletes()).toBe(1));
    // The seeded row goes back for the other tests.
    cloud.tables.table('sessions').push(seeded);
  });

  it('falls back to Sessions for a tests link when the tests flag is off', async () => {
    const flags = await import('@/analytics/flags');
    vi.spyOn(flags, 'useFlagOn').mockImplementation((name: string) => name !== 'vantor-client-tests');
    show('client-1', { tab: 'tests' });
    await screen.findAllByTestId('client-session');
    expect(screen.queryByTestId('client-tab-tests')).toBeNull();
  });
});
