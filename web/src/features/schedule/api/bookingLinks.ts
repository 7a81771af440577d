// The therapist's booking link: looked up, created on demand with a fresh token, and replaced.
import type { SupabaseClient } from '@supabase/supabase-js';
import { bookingToken, type RandomBytes, cryptoBytes } from '../lib/tokens';

export type BookingLinkError = 'no_username' | 'lookup_failed';
export type BookingLinkResult = { url: string } | { error: BookingLinkError };

export interface BookingLinks {
  /** The existing link, or null when there is none yet. */
  find: () => Promise<BookingLinkResult | null>;
  /** The existing link, or a new one. */
  findOrCreate: () => Promise<BookingLinkResult>;
}

export const UNIQUE_VIOLATION = '23505';
export const CREATE_ATTEMPTS = 5;

export class CloudBookingLinks implements BookingLinks {
  private cached: { therapistId: string; url: string } | null = null;
  private inFlight = new Map<string, Promise<BookingLinkResult | null>>();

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
    const name = ((data as { username?: string | null } | null)?.username ?? '').trim().toLowerCase();
    return name === '' ? 'no_username' : name;
  }

  private url(username: string, token: string): string {
    return `${this.siteUrl.replace(/\/+$/u, '')}/${encodeURIComponent(username)}/${token}`;
  }

  /** Lookups with the same arguments share one request. */
  private shared(create: boolean): Promise<BookingLinkResult | null> {
    const key = `${this.therapistId}|${create}`;
    const running = this.inFlight.get(key);
    if (running) return running;
    const p = this.lookup(create).finally(() => this.inFlight.delete(key));
    this.inFlight.set(key, p);
    return p;
  }

  private async lookup(create: boolean): Promise<BookingLinkResult | null> {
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
    if (token) return this.remember(this.url(username, token));
    return create ? this.insert(username) : null;
  }

  private remember(url: string): BookingLinkResult {
    this.cached = { therapistId: this.therapistId, url };
    return { url };
  }

  /** A taken token is drawn again, five attempts in all. */
  private async insert(username: string): Promise<BookingLinkResult> {
    for (let i = 0; i < CREATE_ATTEMPTS; i += 1) {
      const token = bookingToken(this.random);
      const { error } = await this.cloud.from('booking_links').insert({ therapist_id: this.therapistId, token });
      if (!error) return this.remember(this.url(username, token));
      if ((error as { code?: string }).code !== UNIQUE_VIOLATION) return { error: 'lookup_failed' };
    }
    return { error: 'lookup_failed' };
  }

  find(): Promise<BookingLinkResult | null> {
    return this.shared(false);
  }

  async findOrCreate(): Promise<BookingLinkResult> {
    return (await this.shared(true)) ?? { error: 'lookup_failed' };
  }

  /** The current link stops working at once and a new one takes its place. */
  async replace(nowMs: number = Date.now()): Promise<BookingLinkResult> {
    const { error } = await this.cloud
      .from('booking_links')
      .update({ revoked_at: new Date(nowMs).toISOString() })
      .eq('therapist_id', this.therapistId)
      .is('revoked_at', null);
    if (error) return { error: 'lookup_failed' };
    this.reset();
    return this.findOrCreate();
  }

  reset(): void {
    this.cached = null;
  }
}
