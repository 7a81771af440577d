// The calendar subscription feed: one row per therapist, its token in the public feed address.
import type { SupabaseClient } from '@supabase/supabase-js';
import { type RandomBytes, cryptoBytes, longToken } from '../lib/tokens';

export type FeedPrivacy = 'name' | 'initials' | 'none';

export interface CalendarFeed {
  token: string;
  privacyLevel: FeedPrivacy;
  enabled: boolean;
}

const TABLE = 'schedule_calendar_feeds';

function check(r: { error: { message?: string } | null }): void {
  if (r.error) throw new Error(r.error.message || 'feed_failed');
}

export async function readFeed(client: SupabaseClient, therapistId: string): Promise<CalendarFeed | null> {
  const r = await client.from(TABLE).select('token, privacy_level, revoked_at').eq('therapist_id', therapistId).maybeSingle();
  check(r);
  const row = r.data as { token: string; privacy_level?: string; revoked_at?: string | null } | null;
  if (!row) return null;
  const level = row.privacy_level === 'initials' || row.privacy_level === 'none' ? row.privacy_level : 'name';
  return { token: row.token, privacyLevel: level, enabled: !row.revoked_at };
}

export async function enableFeed(client: SupabaseClient, therapistId: string, locale: string, random: RandomBytes = cryptoBytes): Promise<CalendarFeed> {
  const token = longToken(random);
  check(await client.from(TABLE).upsert({ therapist_id: therapistId, token, privacy_level: 'name', locale, revoked_at: null }, { onConflict: 'therapist_id' }));
  return { token, privacyLevel: 'name', enabled: true };
}

export async function replaceFeedToken(client: SupabaseClient, therapistId: string, locale: string, random: RandomBytes = cryptoBytes): Promise<string> {
  const token = longToken(random);
  check(await client.from(TABLE).update({ token, locale, revoked_at: null }).eq('therapist_id', therapistId));
  return token;
}

export async function setFeedPrivacy(client: SupabaseClient, therapistId: string, level: FeedPrivacy, locale: string): Promise<void> {
  check(await client.from(TABLE).update({ privacy_level: level, locale }).eq('therapist_id', therapistId));
}

export async function disableFeed(client: SupabaseClient, therapistId: string, nowMs: number = Date.now()): Promise<void> {
  check(await client.from(TABLE).update({ revoked_at: new Date(nowMs).toISOString() }).eq('therapist_id', therapistId));
}

export function feedAddress(backendUrl: string, token: string): string {
  return `${backendUrl.replace(/\/+$/u, '')}/functions/v1/schedule_ics_feed/${token}.ics`;
}

/** The address calendar programs subscribe through. */
export function webcalAddress(feedUrl: string): string {
  return feedUrl.replace(/^[a-z][a-z0-9+.-]*:\/\//iu, 'webcal://');
}

export function googleAddByUrl(feedUrl: string): string {
  return `https://calendar.google.com/calendar/u/0/r/settings/addbyurl?cid=${encodeURIComponent(feedUrl)}`;
}
