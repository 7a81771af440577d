// The light client list of the pickers, with signed avatar URLs kept while they stay valid.
import type { SupabaseClient } from '@supabase/supabase-js';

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
export async function signAvatars(client: SupabaseClient, rows: ClientRow[], now: () => number = Date.now): Promise<Map<string, string>> {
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
    const { data, error } = await client.storage.from(AVATAR_BUCKET).createSignedUrls(paths, AVATAR_SIGN_SECONDS);
    if (error || !data) return out;
    const byPath = new Map(data.filter((d) => d.signedUrl && !d.error).map((d) => [d.path, d.signedUrl]));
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

export async function fetchPickerClients(
  client: SupabaseClient,
  options: { includeAvatars?: boolean; onBaseClients?: (list: PickerClient[]) => void } = {},
): Promise<PickerClient[]> {
  const { data, error } = await client
    .from('clients')
    .select('id, display_name, avatar_path, avatar_updated_at')
    .eq('is_demo', false)
    .is('archived_at', null)
    .order('client_order_position', { ascending: true, nullsFirst: false })
    .order('created_at', { ascending: true });
  if (error) throw new Error(error.message || 'request_failed');
  const rows = (data ?? []) as ClientRow[];
  const base = rows.map((r) => ({ id: r.id, displayName: r.display_name ?? '', avatarUrl: null }));
  options.onBaseClients?.(base);
  if (options.includeAvatars === false) return base;
  const urls = await signAvatars(client, rows);
  return base.map((c) => ({ ...c, avatarUrl: urls.get(c.id) ?? null }));
}

/** Adds a client by name for the signed-in therapist; null for an empty name, no session or a failure. */
export async function createClientQuick(client: SupabaseClient, name: string): Promise<PickerClient | null> {
  const displayName = name.trim();
  if (!displayName) return null;
  try {
    const { data: s } = await client.auth.getSession();
    const uid = s.session?.user.id;
    if (!uid) return null;
    const { data, error } = await client.from('clients').insert({ therapist_id: uid, display_name: displayName }).select('id, display_name').single();
    if (error || !data) return null;
    return { id: (data as ClientRow).id, displayName: (data as ClientRow).display_name ?? displayName, avatarUrl: null };
  } catch {
    return null;
  }
}
