// Site photos in storage: upload of a prepared file under a fresh path, and signed addresses.
import type { SupabaseClient } from '@supabase/supabase-js';
import { SITE_PHOTO_BUCKET, type PhotoFolder, newPhotoPath } from '../lib/photos';
import { SIGNED_URL_SECONDS } from '../lib/signedUrls';

/** Stores the file under a new path of the therapist's folder; null when its type is not a photo type or the service refused. */
export async function uploadSitePhoto(client: SupabaseClient, therapistId: string, file: File, folder: PhotoFolder, uuid: string): Promise<string | null> {
  const path = newPhotoPath(therapistId, file.type, folder, uuid);
  if (!path) return null;
  const { error } = await client.storage.from(SITE_PHOTO_BUCKET).upload(path, file, { contentType: file.type });
  return error ? null : path;
}

/** A signed address of a stored photo; null when the service gives none. */
export async function signSitePhoto(client: SupabaseClient, path: string): Promise<string | null> {
  const { data, error } = await client.storage.from(SITE_PHOTO_BUCKET).createSignedUrl(path, SIGNED_URL_SECONDS);
  return error || !data?.signedUrl ? null : data.signedUrl;
}

/** A stored photo's bytes as a file named after its path; null when the service gives none. */
export async function readSitePhoto(client: SupabaseClient, path: string): Promise<File | null> {
  const { data, error } = await client.storage.from(SITE_PHOTO_BUCKET).download(path);
  if (error || !data) return null;
  return new File([data], path.split('/').pop() || 'photo', { type: data.type });
}
