// The desktop program's side of a hand-off: a "vantor://record?handoff=<id>" link is claimed at the
// service and, when the claim names a client, a recording starts for it here.
import { listenDeepLinks } from '@/desktop/deepLinks';
import { track } from '@/analytics';
import { getSupabaseClient } from '@/cloud/client';
import { errorText } from '@/desktop';
import { startRecording } from '@/features/recording';
import { missingPermission } from '@/features/clients';

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export type HandoffAnswer = 'started' | 'busy' | 'blocked' | 'failed';

export interface HandoffClaim {
  client_id: string;
  client_name: string;
  client_is_demo: boolean;
}

export interface HandoffStarter {
  /** Opens "/active-session" in the main window. */
  openActiveSession: () => void;
}

/** Starts the recording a claim asks for and says how it went. */
export async function answerHandoffClaim(claim: HandoffClaim, starter: HandoffStarter): Promise<HandoffAnswer> {
  const missing = await missingPermission();
  if (missing) {
    track('record_blocked_missing_permission', { kind: missing.kind, surface: 'web_handoff' });
    return 'blocked';
  }
  try {
    await startRecording({ id: claim.client_id, label: claim.client_name, avatar: '' }, claim.client_is_demo ? 'demo' : 'real', 'web_handoff');
  } catch (e) {
    const code = (e as { code?: unknown })?.code;
    return code === 'already_recording' || errorText(e).includes('already_recording') ? 'busy' : 'failed';
  }
  starter.openActiveSession();
  return 'started';
}

/** The hand-off id of a link, or null when the link is not a hand-off. */
export function handoffIdOf(url: string): string | null {
  try {
    const u = new URL(url);
    if (u.protocol !== 'vantor:' || u.hostname.toLowerCase() !== 'record') return null;
    const id = u.searchParams.get('handoff') ?? '';
    return UUID.test(id) ? id.toLowerCase() : null;
  } catch {
    return null;
  }
}

/**
 * Main window only, signed in: takes the launch link and every later one, each hand-off id once per
 * page. Returns the teardown.
 */
export function listenForHandoffs(starter: HandoffStarter): () => void {
  const seen = new Set<string>();
  return listenDeepLinks('record', (link) => {
    const id = handoffIdOf(link.url);
    if (!id || seen.has(id)) return;
    seen.add(id);
    void (async () => {
      const c = getSupabaseClient();
      if (!c) return;
      const { data, error } = await c.rpc('claim_recording_handoff', { p_handoff_id: id });
      const claim = !error && Array.isArray(data) ? (data[0] as HandoffClaim | undefined) : undefined;
      if (!claim?.client_id) return;
      const answer = await answerHandoffClaim(claim, starter);
      await c.from('recording_handoffs').update({ status: answer }).eq('id', id);
    })().catch(() => undefined);
  });
}
