// The narrow way to the cloud service for the small windows: the stored session and plain requests
// to the service's REST endpoints, without the full client library. A session near its expiry is
// renewed through the full client (see client.ts), which the window then loads.
import type { Session } from '@supabase/supabase-js';
import { cloudConfig, sessionStorageKey, type CloudConfig } from './config';
import { createSecureStorage, migrateLocalSession } from './secureStorage';
import { isDesktopShell } from '@/desktop/shell';
import { readLocal } from '@/lib/storage';

/** A stored session this close to its expiry is renewed before use, as the full client does. */
export const EXPIRY_MARGIN_MS = 90_000;

/** The stored session when it is well-formed, and whether it can be used without renewal. */
export function parseStoredSession(raw: string | null, now: number): { session: Session; fresh: boolean } | null {
  if (!raw) return null;
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return null;
  }
  const s = value as Partial<Session> | null;
  if (!s || typeof s.access_token !== 'string' || typeof s.user?.id !== 'string') return null;
  const fresh = typeof s.expires_at === 'number' && s.expires_at * 1000 - now > EXPIRY_MARGIN_MS;
  return { session: s as Session, fresh };
}

async function readStored(cfg: CloudConfig): Promise<string | null> {
  const key = sessionStorageKey(cfg.url);
  if (!isDesktopShell()) return readLocal(key);
  const store = createSecureStorage();
  try {
    await migrateLocalSession(store, key).catch(() => undefined);
    return await store.getItem(key);
  } finally {
    store.dispose();
  }
}

/** The signed-in session, or null; a stale one goes through the full client for renewal. */
export async function currentSession(now: () => number = Date.now): Promise<Session | null> {
  const cfg = cloudConfig();
  if (!cfg) return null;
  const stored = parseStoredSession(await readStored(cfg), now());
  if (!stored) return null;
  if (stored.fresh) return stored.session;
  const { getSupabaseClient, sessionMigrationDone } = await import('./client');
  const client = getSupabaseClient();
  if (!client) return null;
  await sessionMigrationDone();
  const { data } = await client.auth.getSession();
  return data.session;
}

/** Where requests go and who makes them. */
export interface CloudAccess {
  url: string;
  key: string;
  session: () => Promise<Session | null>;
  fetch?: typeof fetch;
}

/** The page's narrow access; null when the service is not configured. */
export function cloudAccess(): CloudAccess | null {
  const cfg = cloudConfig();
  return cfg ? { url: cfg.url, key: cfg.key, session: () => currentSession() } : null;
}

export interface RestError {
  code: string;
  message: string;
  status?: number;
}

export type RestResult<T> = { data: T; error: null } | { data: null; error: RestError };

/** One request with the key and the signed-in user's token (the key stands in when signed out). */
export async function restRequest<T>(
  access: CloudAccess,
  path: string,
  init: { method?: string; body?: unknown; headers?: Record<string, string> } = {},
): Promise<RestResult<T>> {
  try {
    const token = (await access.session())?.access_token ?? access.key;
    const headers: Record<string, string> = { apikey: access.key, Authorization: `Bearer ${token}`, ...init.headers };
    if (init.body !== undefined) headers['Content-Type'] = 'application/json';
    const res = await (access.fetch ?? fetch)(`${access.url}${path}`, {
      method: init.method ?? 'GET',
      headers,
      ...(init.body !== undefined ? { body: JSON.stringify(init.body) } : {}),
    });
    const text = await res.text();
    let body: unknown = null;
    try {
      body = text ? JSON.parse(text) : null;
    } catch {
      body = null;
    }
    if (res.ok) return { data: body as T, error: null };
    const b = (body ?? {}) as { code?: unknown; error?: unknown; message?: unknown };
    const code = typeof b.code === 'string' ? b.code : typeof b.error === 'string' ? b.error : 'request_failed';
    const message = typeof b.message === 'string' ? b.message : `request failed (${res.status})`;
    return { data: null, error: { code, message, status: res.status } };
  } catch (e) {
    return { data: null, error: { code: 'request_failed', message: e instanceof Error ? e.message : String(e) } };
  }
}

/** Signed URLs for stored objects of a bucket; entries the service could not sign have none. */
export async function signObjectUrls(
  access: CloudAccess,
  bucket: string,
  paths: string[],
  expiresIn: number,
): Promise<RestResult<Array<{ path: string; signedUrl: string | null }>>> {
  const r = await restRequest<Array<{ path: string; signedURL?: string | null; error?: string | null }>>(
    access,
    `/storage/v1/object/sign/${bucket}`,
    { method: 'POST', body: { expiresIn, paths } },
  );
  if (r.error) return r;
  const data = (r.data ?? []).map((d) => ({
    path: d.path,
    signedUrl: d.signedURL && !d.error ? encodeURI(`${access.url}/storage/v1${d.signedURL}`) : null,
  }));
  return { data, error: null };
}
