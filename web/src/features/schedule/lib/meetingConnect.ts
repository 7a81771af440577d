// The main window's side of connecting a meeting provider: the deep link the provider's sign-in
// ends in is checked against its stored flow, previewed, confirmed by the user and finished.
import type { SupabaseClient } from '@supabase/supabase-js';
import { type Provider, MeetingHubError, finishConnect, parseConnectLink, previewConnect } from '../api/meetingHub';

export type ConnectOutcome = { ok: true; provider: Provider } | { ok: false; reason: string } | { ok: false; reason: 'ignored' };

/**
 * Handles one "vantor://meeting-connect" address. `seen` holds the addresses already handled in this
 * run; `confirm` asks the user. The claim is never logged.
 */
export async function handleMeetingConnect(
  client: SupabaseClient | null,
  url: string,
  seen: Set<string>,
  confirm: (provider: Provider, externalEmail: string | null) => Promise<boolean>,
): Promise<ConnectOutcome> {
  if (seen.has(url)) return { ok: false, reason: 'ignored' };
  seen.add(url);
  const link = parseConnectLink(url);
  if (!link) return { ok: false, reason: 'ignored' };
  try {
    const preview = await previewConnect(client, link);
    if (!(await confirm(preview.provider, preview.externalEmail))) return { ok: false, reason: 'cancelled' };
    return { ok: true, provider: await finishConnect(client, link) };
  } catch (e) {
    return { ok: false, reason: e instanceof MeetingHubError ? e.reason : 'failed' };
  }
}
