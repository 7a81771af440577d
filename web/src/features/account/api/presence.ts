// Tells the service once per user and interface language that this program is in use.
import type { SupabaseClient } from '@supabase/supabase-js';
import { appVersion } from '@/analytics/appVersion';
import { loadOsPlugin } from '@/desktop/plugins';
import { isDesktopShell } from '@/desktop/shell';

const reported = new Set<string>();

export async function reportPresence(client: SupabaseClient, userId: string, localeTag: string): Promise<void> {
  if (!isDesktopShell()) return;
  const pair = `${userId}|${localeTag}`;
  if (reported.has(pair)) return;
  reported.add(pair);
  const version = await appVersion();
  let os: string | null = null;
  try {
    const p = await loadOsPlugin();
    if (p) os = `${await p.platform()} ${await p.version()}`.slice(0, 32);
  } catch {
    os = null;
  }
  try {
    const { error } = await client.rpc('touch_app_presence', {
      p_app_version: version === 'unknown' ? null : version,
      p_os: os,
      p_ui_locale: localeTag,
    });
    if (error) reported.delete(pair);
  } catch {
    reported.delete(pair);
  }
}

export function resetPresenceForTests(): void {
  reported.clear();
}
