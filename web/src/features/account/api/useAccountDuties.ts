// Account-wide duties of the main window once a profile shows: the note back-fill sweep and the
// offer to take the sign-in provider's new photo.
import { useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { readLocal, writeLocal } from '@/lib/storage';
import { showToast } from '@/lib/toast';
import { preparePhoto } from '@/lib/photo';
import { formatPlural, type Strings } from '@/i18n';
import { SEEN_PHOTO_KEY_PREFIX, downloadProviderPhoto, photoSeen, providerPhotoLink } from '../lib/providerPhoto';
import { noteBackfillSweep } from './noteBackfill';
import { ClientTestsClaim } from './clientTestsClaim';

export const THERAPIST_PHOTO_BUCKET = 'therapist-avatars';
export const PHOTO_OFFER_MS = 12_000;

export type TherapistPhotoPatch = { avatar_path: string; avatar_updated_at: string };

/** Stores the file as the therapist's photo; the profile columns written, or null when the upload or the profile write failed. */
export async function saveTherapistPhoto(client: SupabaseClient, userId: string, file: File, now: number): Promise<TherapistPhotoPatch | null> {
  const patch = { avatar_path: `${userId}/avatar`, avatar_updated_at: new Date(now).toISOString() };
  const up = await client.storage.from(THERAPIST_PHOTO_BUCKET).upload(patch.avatar_path, file, { upsert: true, contentType: file.type });
  if (up.error) return null;
  const r = await client.from('therapist_profiles').update(patch).eq('id', userId).select('id');
  return !r.error && !!r.data && r.data.length > 0 ? patch : null;
}

export interface AccountDutiesInput {
  client: SupabaseClient | null;
  userId: string | null;
  /** The loaded profile row of the user, once shown. */
  profile: Record<string, unknown> | null;
  userMeta: Record<string, unknown> | null;
  strings: Strings;
  /** The desktop program's main window: only there the photo refresh is offered. */
  desktopMain: boolean;
  testAuth: boolean;
  track: (event: string, props?: Record<string, unknown>) => void;
  log: (line: string) => void;
  /** The therapist photo changed here. */
  onPhotoSaved: () => void;
  /** Client tests taken on the web site are claimed (the "vantor-client-tests" flag). */
  clientTestsOn: boolean;
  /** Clients changed here: every window loads its lists again. */
  announce: () => void;
}

export function useAccountDuties(input: AccountDutiesInput): void {
  const latest = useRef(input);
  latest.current = input;
  const swept = useRef(false);
  const { client, userId, profile, testAuth, desktopMain } = input;
  const shown = !!client && !!userId && !!profile;

  useEffect(() => {
    if (!shown || testAuth || swept.current || !client) return;
    swept.current = true;
    void noteBackfillSweep(client, (l) => latest.current.log(l));
  }, [shown, testAuth, client]);

  const [testsClaim] = useState(
    () =>
      new ClientTestsClaim({
        rpc: () => latest.current.client?.rpc('claim_client_test_links') ?? Promise.resolve({ data: null, error: { code: 'no_client' } }),
        track: (e, p) => latest.current.track(e, p),
        log: (l) => latest.current.log(l),
        announce: () => latest.current.announce(),
        toast: (n) => showToast({ key: 'screen-toast', color: 'positive', durationMs: 6000, message: formatPlural(latest.current.strings.locale, n, latest.current.strings.clientTests.claimedToast) }),
      }),
  );
  const clientTestsOn = input.clientTestsOn;
  useEffect(() => {
    if (!shown || testAuth || !clientTestsOn || !userId) return;
    void testsClaim.run(userId);
  }, [shown, testAuth, clientTestsOn, userId, testsClaim]);

  const photoPath = typeof profile?.avatar_path === 'string' ? profile.avatar_path : '';
  useEffect(() => {
    if (!shown || !desktopMain || !photoPath || !client || !userId) return;
    const link = providerPhotoLink(latest.current.userMeta);
    if (!link) return;
    const key = `${SEEN_PHOTO_KEY_PREFIX}${userId}`;
    const seen = photoSeen(readLocal(key), link);
    if (seen.store) writeLocal(key, seen.hash);
    if (!seen.offer) return;
    const t = latest.current.strings.main.avatarSync;
    latest.current.track('oauth_avatar_refresh_offered');
    showToast({
      key: 'oauth-avatar-refresh',
      message: t.refreshToast,
      durationMs: PHOTO_OFFER_MS,
      actions: [
        {
          label: t.update,
          onClick: () =>
            void (async () => {
              const file = await downloadProviderPhoto(link);
              if (!file) return latest.current.log('oauth_avatar_download_failed');
              const ready = await preparePhoto(file);
              if ('error' in ready) return latest.current.log(`oauth_avatar_prepare_failed ${ready.error}`);
              if (!(await saveTherapistPhoto(client, userId, ready.file, Date.now()))) return latest.current.log('oauth_avatar_save_failed');
              latest.current.track('oauth_avatar_refresh_applied');
              latest.current.onPhotoSaved();
            })(),
        },
      ],
    });
  }, [shown, desktopMain, photoPath, client, userId]);
}
