// The light client list of the pickers, with signed avatar URLs kept while they stay valid.
import type { SupabaseClient } from '@supabase/supabase-js';
import { restRequest, signObjectUrls, type CloudAccess } from '@/cloud/rest';

/** The full client of a page, or the narrow access of a small window (no client library). */
export type PickerCloud = SupabaseClient | CloudAccess;

const isFullClient = (c: PickerCloud): c is SupabaseClient => 'from' in c;

export interface PickerClient {
  id: string;
  displayName: string;
  avatarUrl: string | null;
}

interface ClientRow {
  id: string;
  display_name: string | null;
  avatar_path: string | null;
  avatar_updated_at: string | null;
}

export const AVATAR_BUCKET = 'client-avatars';
export const AVATAR_SIGN_SECONDS = 3600;
/** A signed URL is reused while more than this much of its life remains. */
export const AVATAR_REUSE_MARGIN_MS = 900_000;
/** How long callers may treat an avatar entry as fresh. */
export const AVATAR_ENTRY_FRESH_MS = 600_000;

const avatarCache = new Map<string, { url: string; expiresAt: number }>();

export function resetAvatarCacheForTests(): void {
  avatarCache.clear();
}

const cacheKey = (r: ClientRow) => `${r.avatar_path}|${r.avatar_updated_at ?? ''}`;

/** Client id → signed URL for rows with an avatar, from the cache or one batch request. */
export async function signAvatars(client: PickerCloud, rows: ClientRow[], now: () => number = Date.now): Promise<Map<string, string>> {
  const out = new Map<string, string>();
  const missing: ClientRow[] = [];
  for (const r of rows) {
    if (!r.avatar_path) continue;
    const hit = avatarCache.get(cacheKey(r));
    if (hit && hit.expiresAt - now() > AVATAR_REUSE_MARGIN_MS) out.set(r.id, hit.url);
    else missing.push(r);
  }
  if (missing.length === 0) return out;
  try {
    const paths = [...new Set(missing.map((r) => r.avatar_path as string))];
    const { data, error } = isFullClient(client)
      ? await client.storage.from(AVATAR_BUCKET).createSignedUrls(paths, AVATAR_SIGN_SECONDS)
      : await signObjectUrls(client, AVATAR_BUCKET, paths, AVATAR_SIGN_SECONDS);
    if (error || !data) return out;
    const byPath = new Map(data.filter((d) => d.signedUrl && !('error' in d && d.error)).map((d) => [d.path, d.signedUrl]));
    const expiresAt = now() + AVATAR_SIGN_SECONDS * 1000;
    for (const r of missing) {
      const url = byPath.get(r.avatar_path);
      if (!url) continue;
      avatarCache.set(cacheKey(r), { url, expiresAt });
      out.set(r.id, url);
    }
  } catch {
    /* avatars stay as initials */
  }
  return out;
}

const PICKER_COLUMNS = 'id, display_name, avatar_path, avatar_updated_at';

/** Active, non-example clients in the therapist's order (unplaced ones last, oldest first). */
async function pickerRows(client: PickerCloud): Promise<{ data: unknown[] | null; error: { message?: string } | null }> {
  if (isFullClient(client)) {
    return client
      .from('clients')
      .select(PICKER_COLUMNS)
      .eq('is_demo', false)
      .is('archived_at', null)
      .order('client_order_position', { ascending: true, nullsFirst: false })
      .order('created_at', { ascending: true });
  }
  const q = new URLSearchParams({
    select: PICKER_COLUMNS.replace(/ /g, ''),
    is_demo: 'eq.false',
    archived_at: 'is.null',
    order: 'client_order_position.asc.nullslast,created_at.asc',
  });
  return restRequest<unknown[]>(client, `/rest/v1/clients?${q}`);
}

export async function fetchPickerClients(
  client: PickerCloud,
  options: { includeAvatars?: boolean; onBaseClients?: (list: PickerClient[]) => void } = {},
): Promise<PickerClient[]> {
  const { data, error } = await pickerRows(client);
  if (error) throw new Error(error.message || 'request_failed');
  const rows = (data ?? []) as ClientRow[];
  const base = rows.map((r) => ({ id: r.id, displayName: r.display_name ?? '', avatarUrl: null }));
  options.onBaseClients?.(base);
  if (options.includeAvatars === false) return base;
  const urls = await signAvatars(client, rows);
  return base.map((c) => ({ ...c, avatarUrl: urls.get(c.id) ?? null }));
}

/** Inserts one client row and answers it with its id and name. */
async function insertClient(client: PickerCloud, row: { therapist_id: string; display_name: string }): Promise<unknown> {
  if (isFullClient(client)) {
    const { data, error } = await client.from('clients').insert(row).select('id, display_name').single();
    return error ? null : data;
  }
  const { data, error } = await restRequest<unknown>(client, '/rest/v1/clients?select=id,display_name', {
    method: 'POST',
    body: row,
    headers: { Prefer: 'return=representation', Accept: 'application/vnd.pgrst.object+json' },
  });
  return error ? null : data;
}

/** Adds a client by name for the signed-in therapist; null for an empty name, no session or a failure. */
export async function createClientQuick(client: PickerCloud, name: string): Promise<PickerClient | null> {
  const displayName = name.trim();
  if (!displayName) return null;
  try {
    const session = isFullClient(client) ? (await client.auth.getSession()).data.session : await client.session();
    const uid = session?.user.id;
    if (!uid) return null;
    const data = (await insertClient(client, { therapist_id: uid, display_name: displayName })) as ClientRow | null;
    if (!data) return null;
    return { id: data.id, displayName: data.display_name ?? displayName, avatarUrl: null };
  } catch {
    return null;
  }
}
