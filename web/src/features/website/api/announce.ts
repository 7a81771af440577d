// What the site announcement reads and writes at the cloud service.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { AnnounceRecord } from '../lib/announce';
import { normaliseSettings } from '../lib/document';

export interface AnnounceSite {
  username: string | null;
  /** The site is switched on in its settings (a site without settings yet is on). */
  enabled: boolean;
}

/** The therapist's announcement record; rejects when the service refuses. */
export async function readAnnounceRecord(client: SupabaseClient, therapistId: string): Promise<AnnounceRecord | null> {
  const { data, error } = await client.from('therapist_profiles').select('site_announce_seen_at, created_at').eq('id', therapistId).maybeSingle();
  if (error) throw new Error(error.message);
  if (!data) return null;
  const row = data as { site_announce_seen_at: string | null; created_at: string | null };
  return { seenAt: row.site_announce_seen_at, createdAt: row.created_at };
}

export async function markAnnounceSeen(client: SupabaseClient, therapistId: string, nowIso: string): Promise<void> {
  const { error } = await client.from('therapist_profiles').update({ site_announce_seen_at: nowIso }).eq('id', therapistId);
  if (error) throw new Error(error.message);
}

/** The username and whether the site is on; rejects when either read fails. */
export async function readAnnounceSite(client: SupabaseClient, therapistId: string): Promise<AnnounceSite> {
  const [profile, settings] = await Promise.all([
    client.from('therapist_profiles').select('username').eq('id', therapistId).maybeSingle(),
    client.from('therapist_site_settings').select('settings').eq('therapist_id', therapistId).maybeSingle(),
  ]);
  if (profile.error) throw new Error(profile.error.message);
  if (settings.error) throw new Error(settings.error.message);
  const doc = normaliseSettings((settings.data as { settings?: unknown } | null)?.settings);
  return { username: (profile.data as { username: string | null } | null)?.username ?? null, enabled: doc.enabled };
}

/** The note status of a session; null when it cannot be read (the next poll tries again). */
export async function readNoteStatus(client: SupabaseClient, sessionId: string): Promise<string | null> {
  const { data, error } = await client.from('sessions').select('note_status').eq('id', sessionId).maybeSingle();
  if (error || !data) return null;
  return String((data as { note_status: unknown }).note_status ?? '') || null;
}
