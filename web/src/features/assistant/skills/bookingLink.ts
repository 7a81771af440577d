// The therapist's booking link as the assistant needs it. The booking page itself lives elsewhere;
// this is the small interface the skill uses, with a cloud implementation over its two tables.
import type { SupabaseClient } from '@supabase/supabase-js';
import { bookingToken, type RandomBytes, cryptoBytes } from './tokens';

export type BookingLinkError = 'no_username' | 'lookup_failed';
export type BookingLinkResult = { url: string } | { error: BookingLinkError };

export interface BookingLinks {
  /** The existing link, or null when there is none yet. */
  find: () => Promise<BookingLinkResult | null>;
  /** The existing link, or a new one. */
  findOrCreate: () => Promise<BookingLinkResult>;
}

const UNIQUE_VIOLATION = '23505';
const CREATE_ATTEMPTS = 5;

export class CloudBookingLinks implements BookingLinks {
  private cached: { therapistId: string; url: string } | null = null;

  constructor(
    private readonly cloud: SupabaseClient,
    private readonly therapistId: string,
    /** The booking site's address; a deployment setting. */
    private readonly siteUrl: string,
    private readonly random: RandomBytes = cryptoBytes,
  ) {}

  private async username(): Promise<string | BookingLinkError> {
    const { data, error } = await this.cloud.from('therapist_profiles').select('username').eq('id', this.therapistId).maybeSingle();
    if (error) return 'lookup_failed';
    const name = ((data as { username?: string | null } | null)?.username ?? '').trim();
    return name === '' ? 'no_username' : name;
  }

  private url(username: string, token: string): string {
    return `${this.siteUrl.replace(/\/+$/u, '')}/${encodeURIComponent(username)}/${token}`;
  }

  async find(): Promise<BookingLinkResult | null> {
    if (this.cached?.therapistId === this.therapistId) return { url: this.cached.url };
    const username = await this.username();
    if (username === 'no_username' || username === 'lookup_failed') return { error: username };
    const { data, error } = await this.cloud
      .from('booking_links')
      .select('token')
      .eq('therapist_id', this.therapistId)
      .is('revoked_at', null)
      .order('created_at', { ascending: false })
      .limit(1);
    if (error) return { error: 'lookup_failed' };
    const token = (data as Array<{ token: string }> | null)?.[0]?.token;
    if (!token) return null;
    const url = this.url(username, token);
    this.cached = { therapistId: this.therapistId, url };
    return { url };
  }

  async findOrCreate(): Promise<BookingLinkResult> {
    const found = await this.find();
    if (found) return found;
    const username = await this.username();
    if (username === 'no_username' || username === 'lookup_failed') return { error: username };
    for (let i = 0; i < CREATE_ATTEMPTS; i += 1) {
      const token = bookingToken(this.random);
      const { error } = await this.cloud.from('booking_links').insert({ therapist_id: this.therapistId, token });
      if (!error) {
        const url = this.url(username, token);
        this.cached = { therapistId: this.therapistId, url };
        return { url };
      }
      if ((error as { code?: string }).code !== UNIQUE_VIOLATION) return { error: 'lookup_failed' };
    }
    return { error: 'lookup_failed' };
  }

  reset(): void {
    this.cached = null;
  }
}
