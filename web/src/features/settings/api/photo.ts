// The therapist photo at the cloud service: its signed link, and removing it.
import type { SupabaseClient } from '@supabase/supabase-js';
import { THERAPIST_PHOTO_BUCKET } from '@/features/account';
import type { SignPhoto } from '../lib/photoLinks';

export function photoSigner(client: SupabaseClient): SignPhoto {
  return async (path, seconds) => {
    const { data, error } = await client.storage.from(THERAPIST_PHOTO_BUCKET).createSignedUrl(path, seconds);
    return error || !data ? null : data.signedUrl;
  };
}

/** Deletes the stored photo (the profile's path, else the usual one) and clears it on the profile; false on failure. */
export async function removeTherapistPhoto(client: SupabaseClient, userId: string, storedPath: string | null): Promise<boolean> {
  const path = storedPath || `${userId}/avatar`;
  const del = await client.storage.from(THERAPIST_PHOTO_BUCKET).remove([path]);
  if (del.error) return false;
  const r = await client.from('therapist_profiles').update({ avatar_path: null, avatar_updated_at: null }).eq('id', userId);
  return !r.error;
}
