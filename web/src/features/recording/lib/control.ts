// The single road from every surface into the program's recording control.
import { errorText, invoke, invokeOr, invokeQuiet, isDesktopShell } from '@/desktop';
import { isMobileShell } from '@/desktop/shell';
import { track } from '@/analytics';
import { flagOn } from '@/analytics/flags';
import { readLocal, writeLocal } from '@/lib/storage';
import type { Strings } from '@/i18n';
import { RecordingError, type ClientKind, type RecordingClient } from './types';

export const privacyReminderKey = (clientId: string) => `vantor.privacyReminder.shown.${clientId}`;
const PRIVACY_COUNT_TIMEOUT_MS = 700;

/** How many sessions the client has; "none" when the service is slow or unreachable. */
export type SessionCounter = (clientId: string) => Promise<number | null>;

// The widget starts recordings too: the cloud client loads only when a count is asked for.
const cloudSessionCount: SessionCounter = async (clientId) => {
  const c = (await import('@/cloud/client')).getSupabaseClient();
  if (!c) return null;
  const { count, error } = await c.from('sessions').select('id', { count: 'exact', head: true }).eq('client_id', clientId);
  return error ? null : (count ?? 0);
};

export async function runPrivacyReminder(
  client: RecordingClient | null,
  kind: ClientKind,
  countSessions: SessionCounter = cloudSessionCount,
): Promise<boolean> {
  if (!client || kind !== 'real' || !isDesktopShell()) return false;
  const key = privacyReminderKey(client.id);
  if (readLocal(key) === '1') return false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const count = await Promise.race([
    countSessions(client.id).catch(() => null),
    new Promise<null>((r) => {
      timer = setTimeout(() => r(null), PRIVACY_COUNT_TIMEOUT_MS);
    }),
  ]);
  clearTimeout(timer);
  writeLocal(key, '1');
  if (count !== null && count > 0) return false;
  invokeQuiet('show_privacy_reminder_toast');
  return true;
}

/** Recording outside the desktop program; the page that offers it hands it in. */
export interface BrowserRoad {
  /** Records in the page itself; fails with a RecordingError of the browser recorder's code. */
  record: (client: RecordingClient) => Promise<void>;
  /** Hands the recording to the desktop program on this computer: "app" when it started there. */
  handOff: (clientId: string) => Promise<'app' | 'cancel'>;
}

export interface StartOptions {
  countSessions?: SessionCounter;
  /** The browser road is another surface's; without it a browser start is refused. */
  browserRoad?: BrowserRoad;
}

export async function startRecording(
  client: RecordingClient | null,
  kind: ClientKind,
  surface: string,
  options: StartOptions = {},
): Promise<string> {
  const props = { mode: 'recording', client_kind: kind, surface };
  if (!isDesktopShell() || isMobileShell()) {
    const road = options.browserRoad;
    if (!road) throw new RecordingError(client ? 'cancelled' : 'unsupported');
    if (isMobileShell() || flagOn('vantor-browser-recording')) {
      if (!client) throw new RecordingError('unsupported');
      await road.record(client);
      track('first_value_started', props);
      track('recording_started', props);
      return '';
    }
    // Without a client there is nothing to hand over.
    if (!client) throw new RecordingError('cancelled');
    throw new RecordingError((await road.handOff(client.id)) === 'app' ? 'handed_off' : 'cancelled');
  }
  const path = await invoke<string>('start_recording', { mode: 'aec3', client });
  track('first_value_started', props);
  track('recording_started', props);
  void runPrivacyReminder(client, kind, options.countSessions);
  return typeof path === 'string' ? path : '';
}

export function startErrorMessage(error: unknown, s: Strings): string | null {
  if (error instanceof RecordingError) {
    return ['already_recording', 'handed_off', 'cancelled'].includes(error.code) ? null : s.tray.startFailed;
  }
  const text = errorText(error);
  if (text.includes('dictation_in_progress')) return s.quickStart.startBlockedDictating;
  if (text.includes('already_recording')) return null;
  return s.tray.startFailed;
}

export const pauseRecording = () => invoke('pause_recording');
export const resumeRecording = () => invoke('resume_recording');
export const stopRecording = () => invoke('stop_recording');

export async function setRecordingClient(client: RecordingClient | null): Promise<void> {
  await invoke('set_recording_client', { client }).catch(() => undefined);
}

export function toRecordingClient(v: unknown): RecordingClient | null {
  if (!v || typeof v !== 'object') return null;
  const c = v as Record<string, unknown>;
  if (typeof c.id !== 'string' || c.id === '') return null;
  return { id: c.id, label: typeof c.label === 'string' ? c.label : '', avatar: typeof c.avatar === 'string' ? c.avatar : '' };
}

export async function getRecordingClient(): Promise<RecordingClient | null> {
  return toRecordingClient(await invokeOr<unknown>('get_recording_client', undefined, null));
}

export function canRecordHere(browserFlag: boolean): boolean {
  if (isDesktopShell() || isMobileShell()) return true;
  return (typeof window !== 'undefined' && window.innerWidth >= 640) || browserFlag;
}
