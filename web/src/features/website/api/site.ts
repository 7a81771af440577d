// Reading and writing the website settings document and its photos in the cloud service.
import type { SupabaseClient } from '@supabase/supabase-js';
import { type FaqItem, type SiteSettings, normaliseSettings } from '../lib/document';
import { SITE_PHOTO_BUCKET } from '../lib/photos';

const PROFILE_FIELDS =
  'display_name, username, default_method, years_of_practice_bucket, city, country_code, languages, avatar_path, avatar_updated_at';

export interface SiteProfile {
  display_name: string | null;
  username: string | null;
  default_method: string | null;
  years_of_practice_bucket: number | null;
  city: string | null;
  country_code: string | null;
  languages: string[] | null;
  avatar_path: string | null;
  avatar_updated_at: string | null;
}

export interface SiteMethod {
  id: string;
  slug: string;
  name: string;
}

export interface LoadedSite {
  doc: SiteSettings;
  /** No row exists yet. */
  unsaved: boolean;
  profile: SiteProfile | null;
  methods: SiteMethod[];
  /** Every method of the catalogue in its order (colleagues' methods are picked from it). */
  allMethods: SiteMethod[];
  /** The schedule's stored settings as they are. */
  scheduleSettings: unknown;
}

export type LoadResult = { ok: true; site: LoadedSite } | { ok: false; code: 'load_failed'; message: string };

export interface LoadOptions {
  newId: () => string;
  /** The default FAQ questions, for a new document that lists "faq" without questions. */
  defaultFaq: FaqItem[];
}

function failed(error: { message: string } | null): error is { message: string } {
  return error !== null;
}

/** Loads and normalises the document with the profile, the schedule settings and the therapist's methods. */
export async function loadSite(client: SupabaseClient, therapistId: string, o: LoadOptions): Promise<LoadResult> {
  const [settings, profile, schedule, chosen, catalogue] = await Promise.all([
    client.from('therapist_site_settings').select('settings').eq('therapist_id', therapistId).maybeSingle(),
    client.from('therapist_profiles').select(PROFILE_FIELDS).eq('id', therapistId).maybeSingle(),
    client.from('schedule_settings').select('settings').eq('therapist_id', therapistId).maybeSingle(),
    client.from('user_methodologies').select('methodology_id').eq('user_id', therapistId),
    client.from('methodologies').select('id, slug, name').order('sort_order', { ascending: true }),
  ]);
  const first = [settings.error, profile.error, schedule.error, chosen.error, catalogue.error].find(failed);
  if (first) return { ok: false, code: 'load_failed', message: first.message };
  const ids = new Set((chosen.data ?? []).map((r) => String((r as { methodology_id: unknown }).methodology_id)));
  const allMethods = ((catalogue.data ?? []) as SiteMethod[]).map((m) => ({ ...m, id: String(m.id) }));
  const methods = allMethods.filter((m) => ids.has(m.id));
  const unsaved = settings.data === null;
  const doc = normaliseSettings((settings.data as { settings?: unknown } | null)?.settings);
  doc.v.edu = doc.v.edu.map((e) => (e.id ? e : { ...e, id: o.newId() }));
  if (unsaved && doc.added.includes('faq') && doc.v.faq.length === 0) doc.v.faq = o.defaultFaq.map((q) => ({ ...q, on: true }));
  return {
    ok: true,
    site: {
      doc,
      unsaved,
      profile: (profile.data as SiteProfile | null) ?? null,
      methods,
      allMethods,
      scheduleSettings: (schedule.data as { settings?: unknown } | null)?.settings ?? null,
    },
  };
}

/** Upserts the document; rejects with the service's message so the autosave can offer Retry. */
export async function saveSite(client: SupabaseClient, therapistId: string, doc: SiteSettings): Promise<void> {
  const { error } = await client.from('therapist_site_settings').upsert({ therapist_id: therapistId, settings: doc }, { onConflict: 'therapist_id' });
  if (error) throw new Error(error.message);
}

/** Removes site photos from storage; rejects when the service refuses. */
export async function removeSitePhotos(client: SupabaseClient, paths: string[]): Promise<void> {
  if (paths.length === 0) return;
  const { error } = await client.storage.from(SITE_PHOTO_BUCKET).remove(paths);
  if (error) throw new Error(error.message);
}

/** The methods' names joined with ", ". */
export const methodLabels = (methods: readonly SiteMethod[]) => methods.map((m) => m.name).join(', ');
