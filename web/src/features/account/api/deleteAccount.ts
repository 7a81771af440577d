// Deleting the account from the main window: the cloud first, then everything this computer kept
// about the user, then a local sign-out that asks nothing (the account is gone).
import { removeLocal } from '@/lib/storage';
import type { OpResult } from '../lib/messages';
import { clearProfileSnapshot, orderKey } from '../lib/snapshots';

export type DeleteAccountCode = 'account_delete_unavailable' | 'therapist_profile_required' | 'account_delete_failed';

export interface DeleteAccountTexts {
  signInFirst: string;
  unavailable: string;
  profileRequired: string;
  failed: string;
}

export interface DeleteAccountDeps {
  userId: string | null;
  /** Calls the cloud's `delete_account`; null when the account is gone. */
  callDelete: () => Promise<DeleteAccountCode | null>;
  /** Empties lists and in-memory caches of the page (account store, page caches). */
  clearState: () => void;
  /** Signs out on this computer without asking about unsent work. */
  signOutLocal: () => Promise<unknown>;
  texts: DeleteAccountTexts;
}

/** Keys of this computer that belong to the user and mean nothing once the account is gone. */
export const userKeys = (userId: string) => [
  orderKey(userId),
  'vantor:onboarding-started',
  `vantor:onboarding-draft:${userId}`,
  `vantor:onboarding-active:${userId}`,
  `vantor:onboarding-completed:${userId}`,
];

export async function deleteAccountAndLeave(deps: DeleteAccountDeps): Promise<OpResult & { code?: DeleteAccountCode }> {
  const { userId, texts } = deps;
  if (!userId) return { ok: false, message: texts.signInFirst };
  const code = await deps.callDelete();
  if (code) {
    const message = code === 'account_delete_unavailable' ? texts.unavailable : code === 'therapist_profile_required' ? texts.profileRequired : texts.failed;
    return { ok: false, message, code };
  }
  clearProfileSnapshot();
  userKeys(userId).forEach(removeLocal);
  deps.clearState();
  await deps.signOutLocal();
  return { ok: true, message: '' };
}
