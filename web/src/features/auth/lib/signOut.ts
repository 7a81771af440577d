import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { removeLocal } from '@/lib/storage';
import { waitFollowKey } from '@/lib/waitFollow';
import { showToast } from '@/lib/toast';
import { cloudConfig } from '@/cloud/config';
import { clearCache as clearScheduleCache } from '@/features/schedule';
import { sessionStorageKey } from '@/cloud/client';

export const PENDING_CLAIM_KEYS = [
  'vantor:pending-site-claim',
  'vantor:pending-site-claim-at',
  'vantor:pending-site-claim-failures',
  'vantor:pending-site-claim-block',
];

export interface SignOutOptions {
  everywhere?: boolean;
  keepUnsentRecordings?: boolean;
  userId?: string | null;
}

/** Signs out at the service; when the service cannot be reached the session still ends here. */
export async function signOut(
  client: SupabaseClient,
  strings: Strings,
  { everywhere = false, userId = null }: SignOutOptions = {},
): Promise<boolean> {
  PENDING_CLAIM_KEYS.forEach(removeLocal);
  removeLocal('vantor:onboarding-started');
  removeLocal('vantor:account-legal-consent');
  // The next account on this computer must never see this one's calendar.
  clearScheduleCache();
  if (userId) {
    removeLocal(`vantor:onboarding-active:${userId}`);
    removeLocal(`vantor:onboarding-draft:${userId}`);
    removeLocal(waitFollowKey(userId));
  }
  let failed = false;
  try {
    const { error } = await client.auth.signOut({ scope: everywhere ? 'global' : 'local' });
    failed = !!error;
  } catch {
    failed = true;
  }
  if (failed) {
    console.warn('sign_out_server_failed_clearing_locally');
    const cfg = cloudConfig();
    if (cfg) {
      const key = sessionStorageKey(cfg.url);
      const storage = (client.auth as unknown as { storage?: { removeItem(k: string): unknown } }).storage;
      for (const k of [key, `${key}-code-verifier`, `${key}-user`]) {
        removeLocal(k);
        try {
          await storage?.removeItem(k);
        } catch {
          /* already gone */
        }
      }
    }
    try {
      await client.auth.signOut({ scope: 'local' });
    } catch {
      /* local state is cleared above */
    }
    if (everywhere) {
      setTimeout(() => showToast({ color: 'critical', message: strings.main.settings.signOutEverywhereFailed }), 0);
    }
  }
  return true;
}
