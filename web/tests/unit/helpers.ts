import { afterAll, beforeAll } from 'vitest';
import { createClient, type SupabaseClient, type SupabaseClientOptions } from '@supabase/supabase-js';
import { startFakeCloud } from '../../fakes/cloud/server.mjs';
import { createMemoryBus, createMemoryState, installFakeIpc } from '../../fakes/desktop/fake-ipc.js';

/** Installs the fake program transport on this test's window. */
export function fakeDesktop(options: Parameters<typeof installFakeIpc>[0] = {}) {
  const bus = options.bus ?? createMemoryBus();
  const state = options.state ?? createMemoryState();
  const installed = installFakeIpc({ label: 'main', ...options, bus, state, target: window });
  return { ...installed, bus, state };
}

export function noDesktop(): void {
  delete (window as { __VANTOR_IPC__?: unknown }).__VANTOR_IPC__;
}

export const flush = () => new Promise((r) => setTimeout(r, 0));

export type FakeCloud = Awaited<ReturnType<typeof startFakeCloud>>;

/** Starts the fake cloud for the enclosing suite and points the cloud client's build settings at it. */
export function serveFakeCloud(onStart: (cloud: FakeCloud) => void): void {
  let cloud: FakeCloud | undefined;
  beforeAll(async () => {
    cloud = await startFakeCloud();
    process.env.NEXT_PUBLIC_VANTOR_SUPABASE_URL = cloud.url;
    process.env.NEXT_PUBLIC_VANTOR_SUPABASE_KEY = cloud.anonKey;
    onStart(cloud);
  });
  afterAll(async () => {
    delete process.env.NEXT_PUBLIC_VANTOR_SUPABASE_URL;
    delete process.env.NEXT_PUBLIC_VANTOR_SUPABASE_KEY;
    await cloud?.close();
  });
}

/** A draft as the program lists it: ready, fifteen minutes, client Velna; `over` changes any field. */
export function draftRow(n: number, over: Record<string, unknown> = {}) {
  return {
    id: `draft-${n}-1`, path: `/rec/recording-${n}.flac`, created_at_ms: n, duration_s: 900, recorded_duration_s: 900,
    client: { id: 'client-1', label: 'Velna', avatar: '' }, status: 'ready', notes: [], title: null, methodology_id: null,
    session_id: null, session_therapist_id: null, session_bound_at_ms: null, uploaded_at_ms: null, quality_flags: null,
    quality_reported: false, server_status: null, server_failure_code: null, ...over,
  };
}

/** A cloud client of the fake cloud, signed in as one of its accounts (the seeded therapist by default). */
export async function signedInClient(
  cloud: FakeCloud,
  options: SupabaseClientOptions<'public'> = {},
  email = 'demo@vantor.test',
): Promise<{ client: SupabaseClient; userId: string }> {
  const client = createClient(cloud.url, cloud.anonKey, {
    ...options,
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false, ...options.auth },
  });
  const { data, error } = await client.auth.signInWithPassword({ email, password: 'demo-password' });
  if (error || !data.user) throw new Error(`fake cloud sign-in failed: ${error?.message ?? 'no user'}`);
  return { client, userId: data.user.id };
}

/** Makes the fake cloud fail the next `times` requests of a table and method (see its /__fake/fail). */
export async function failNext(cloud: FakeCloud, body: { table: string; method: string; times: number }): Promise<void> {
  await fetch(`${cloud.url}/__fake/fail`, { method: 'POST', body: JSON.stringify(body), headers: { 'content-type': 'application/json' } });
}
