// The Telegram link and its message settings at the cloud service.
import type { SupabaseClient } from '@supabase/supabase-js';
import { type TelegramSettings, settingsFromRow } from '../lib/telegram';

export type TelegramLink = { username: string | null };

export class TelegramError extends Error {
  constructor(readonly code: 'telegram_load_failed' | 'telegram_code_failed' | 'telegram_write_failed') {
    super(code);
  }
}

function linkFromRow(row: unknown): TelegramLink | null {
  if (!row || typeof row !== 'object') return null;
  const name = (row as { telegram_username?: unknown }).telegram_username;
  return { username: typeof name === 'string' && name.trim() ? name.trim().replace(/^@/, '') : null };
}

/** The link row, or null when there is none; throws when it cannot be read. */
export async function readLink(client: SupabaseClient, userId: string): Promise<TelegramLink | null> {
  const r = await client.from('telegram_links').select('*').eq('therapist_id', userId).maybeSingle();
  if (r.error) throw new TelegramError('telegram_load_failed');
  return linkFromRow(r.data);
}

/** The link and the settings read together; the settings fall back to their defaults when unreadable. */
export async function loadTelegram(client: SupabaseClient, userId: string): Promise<{ link: TelegramLink | null; settings: TelegramSettings }> {
  const [link, s] = await Promise.all([readLink(client, userId), client.from('telegram_settings').select('*').eq('therapist_id', userId).maybeSingle()]);
  return { link, settings: settingsFromRow(s.error ? null : ((s.data as Record<string, unknown> | null) ?? null)) };
}

export async function createLinkCode(client: SupabaseClient): Promise<string> {
  const r = await client.rpc('telegram_create_link_code');
  if (r.error || typeof r.data !== 'string' || !r.data) throw new TelegramError('telegram_code_failed');
  return r.data;
}

export async function unlinkTelegram(client: SupabaseClient, userId: string): Promise<void> {
  const r = await client.from('telegram_links').delete().eq('therapist_id', userId);
  if (r.error) throw new TelegramError('telegram_write_failed');
}

/** Writes only the changed columns of the settings row. */
export async function writeTelegramSetting(client: SupabaseClient, userId: string, columns: Record<string, unknown>): Promise<{ error: unknown }> {
  const r = await client.from('telegram_settings').upsert({ therapist_id: userId, ...columns }, { onConflict: 'therapist_id' });
  return { error: r.error };
}

/** The product bot's start link carrying the code. */
export function botStartLink(bot: string, code: string): string {
  return `https://t.me/${encodeURIComponent(bot.replace(/^@/, ''))}?start=${encodeURIComponent(code)}`;
}
