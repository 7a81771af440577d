// The account section's data, read ahead once the main window shows a profile, so that opening
// settings shows the therapist's account at once. One per page; it belongs to one user.
import type { SupabaseClient } from '@supabase/supabase-js';
import { loadAccount, type AccountData } from './account';

export class AccountPrefetch {
  private entry: { userId: string; data: AccountData } | null = null;
  private loading: { userId: string; done: Promise<void> } | null = null;

  constructor(private load: (client: SupabaseClient, userId: string) => Promise<AccountData> = loadAccount) {}

  /** The data read for this user, if any. */
  get(userId: string): AccountData | null {
    return this.entry && this.entry.userId === userId ? this.entry.data : null;
  }

  store(userId: string, data: AccountData): void {
    this.entry = { userId, data };
  }

  /** Reads the data for the user unless it is being read; a failure leaves the cache as it was. */
  fill(client: SupabaseClient, userId: string): Promise<void> {
    if (this.loading?.userId === userId) return this.loading.done;
    const done = this.load(client, userId).then(
      (data) => {
        // A sign-out or another user in the meantime makes this answer void.
        if (this.loading?.done === done) this.entry = { userId, data };
      },
      () => undefined,
    );
    const mine = { userId, done };
    this.loading = mine;
    return done.finally(() => {
      if (this.loading === mine) this.loading = null;
    });
  }

  /** Forgets everything; an answer still on its way is dropped. */
  clear(): void {
    this.entry = null;
    this.loading = null;
  }
}
