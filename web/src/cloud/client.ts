// The one module that reaches the cloud service.
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { cloudConfig, sessionStorageKey } from './config';
import { createSecureStorage, migrateLocalSession } from './secureStorage';
import { isDesktopShell, isMainWindow } from '@/desktop/shell';

let client: SupabaseClient | null = null;
let verifier: SupabaseClient | null = null;
let migration: Promise<void> | null = null;

export { sessionStorageKey };

/** One client per page, made on first use; null when the service is not configured. */
export function getSupabaseClient(): SupabaseClient | null {
  if (client) return client;
  const cfg = cloudConfig();
  if (!cfg) return null;
  const desktop = isDesktopShell();
  const storage = desktop ? createSecureStorage() : undefined;
  if (storage) migration = migrateLocalSession(storage, sessionStorageKey(cfg.url)).catch(() => undefined);
  client = createClient(cfg.url, cfg.key, {
    auth: {
      flowType: 'pkce',
      persistSession: true,
      detectSessionInUrl: false,
      autoRefreshToken: !desktop || isMainWindow(),
      ...(storage ? { storage } : {}),
    },
  });
  return client;
}

/** Resolves once a session left in local storage has moved to the secure store. */
export function sessionMigrationDone(): Promise<void> {
  return migration ?? Promise.resolve();
}

/** A throw-away client that verifies e-mailed token hashes without touching the page's session. */
export function getVerifierClient(): SupabaseClient | null {
  if (verifier) return verifier;
  const cfg = cloudConfig();
  if (!cfg) return null;
  verifier = createClient(cfg.url, cfg.key, {
    auth: {
      persistSession: false,
      autoRefreshToken: false,
      detectSessionInUrl: false,
      storageKey: 'vantor-auth-callback',
    },
  });
  return verifier;
}

export interface FunctionError {
  code: string;
  message: string;
  status?: number;
}

export type FunctionResult<T> = { data: T; error: null } | { data: null; error: FunctionError };

/** Calls a server function by name; failures carry the body's "error" code and "message". */
export async function callFunction<T = unknown>(
  name: string,
  body: unknown,
  region?: string,
  using?: SupabaseClient,
): Promise<FunctionResult<T>> {
  const c = using ?? getSupabaseClient();
  if (!c) return { data: null, error: { code: 'no_client', message: 'Supabase is not configured.' } };
  try {
    const { data, error } = await c.functions.invoke(name, {
      body: body as Record<string, unknown>,
      ...(region ? { region: region as never } : {}),
    });
    if (!error) return { data: data as T, error: null };
    let code = 'request_failed';
    let message = error.message ?? 'request failed';
    let status: number | undefined;
    const ctx = (error as { context?: unknown }).context;
    if (ctx instanceof Response) {
      status = ctx.status;
      try {
        const j = (await ctx.clone().json()) as { error?: unknown; message?: unknown };
        if (typeof j.error === 'string') code = j.error;
        if (typeof j.message === 'string') message = j.message;
      } catch {
        /* not JSON */
      }
    }
    return { data: null, error: { code, message, status } };
  } catch (e) {
    return { data: null, error: { code: 'request_failed', message: e instanceof Error ? e.message : String(e) } };
  }
}

/** Where a server function that answers as a stream is posted, with the signed-in user's access token. */
export function functionStreamEndpoint(using?: SupabaseClient): { url: string; key: string; token: () => Promise<string | null> } | null {
  const cfg = cloudConfig();
  const c = using ?? getSupabaseClient();
  if (!cfg || !c) return null;
  return {
    url: cfg.url,
    key: cfg.key,
    token: async () => {
      try {
        return (await c.auth.getSession()).data.session?.access_token ?? null;
      } catch {
        return null;
      }
    },
  };
}

export function resetCloudForTests(): void {
  client = null;
  verifier = null;
  migration = null;
}
