// The editor's photo store: prepared uploads into the therapist's folder and cached signed addresses.
import type { SupabaseClient } from '@supabase/supabase-js';
import { useMemo } from 'react';
import { track } from '@/analytics';
import { signSitePhoto, uploadSitePhoto } from '../api/sitePhotos';
import { type PhotoStore, SignedPhotoCache } from '../lib/photoStore';
import type { PhotoFolder } from '../lib/photos';
import { canvasCodec, preparePhoto } from '../lib/preparePhoto';

export function useSitePhotoStore(client: SupabaseClient, therapistId: string): PhotoStore {
  return useMemo(() => {
    const cache = new SignedPhotoCache((path) => signSitePhoto(client, path));
    return {
      async upload(file: File, folder: PhotoFolder = '') {
        const prepared = await preparePhoto(file, canvasCodec);
        const path = await uploadSitePhoto(client, therapistId, prepared, folder, crypto.randomUUID());
        if (path) track('site_photo_changed', { action: 'added' });
        return path;
      },
      url: (path: string) => cache.url(path),
    };
  }, [client, therapistId]);
}
