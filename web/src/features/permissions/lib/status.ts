// The recording permissions as every surface sees them: check, ask, open the settings.
import { invoke, invokeQuiet, isDesktopShell } from '@/desktop';
import { platformBranch } from '@/desktop/shell';
import { platform } from '@/desktop/plugins/os';
import { readLocal, writeLocal } from '@/lib/storage';

export type PermissionKind = 'microphone' | 'screen' | 'accessibility' | 'notifications';
export type PermissionStatus = 'granted' | 'denied' | 'notDetermined' | 'unknown';
export type PermissionStatuses = Record<PermissionKind, PermissionStatus>;
export type RecordingPermission = 'microphone' | 'screen';

const STATUSES: readonly string[] = ['granted', 'denied', 'notDetermined', 'unknown'];

export function toStatus(v: unknown): PermissionStatus {
  return typeof v === 'string' && STATUSES.includes(v) ? (v as PermissionStatus) : 'unknown';
}

export const UNKNOWN_STATUSES: PermissionStatuses = {
  microphone: 'unknown',
  screen: 'unknown',
  accessibility: 'unknown',
  notifications: 'unknown',
};

function notificationStatus(): PermissionStatus {
  try {
    return typeof Notification !== 'undefined' && Notification.permission === 'granted' ? 'granted' : 'notDetermined';
  } catch {
    return 'notDetermined';
  }
}

/** What the program answered, read for the platform: only macOS asks for screen and accessibility. */
export function statusesFromAnswer(answer: unknown, branch: 'windows' | 'macos' | 'web', notifications: PermissionStatus): PermissionStatuses {
  const a = answer && typeof answer === 'object' ? (answer as Record<string, unknown>) : {};
  const onMac = branch === 'macos';
  return {
    microphone: toStatus(a.microphone),
    screen: onMac ? toStatus(a.screen) : 'granted',
    accessibility: onMac ? toStatus(a.accessibility) : 'granted',
    notifications,
  };
}

let inFlight: Promise<PermissionStatuses> | null = null;

/** Concurrent callers share one check; outside the program every kind is unknown. */
export function checkPermissionStatuses(): Promise<PermissionStatuses> {
  if (!isDesktopShell()) return Promise.resolve({ ...UNKNOWN_STATUSES });
  inFlight ??= (async () => {
    try {
      const [answer, reported] = await Promise.all([invoke<unknown>('check_permissions'), platform().catch(() => null)]);
      return statusesFromAnswer(answer, platformBranch(reported), notificationStatus());
    } finally {
      inFlight = null;
    }
  })();
  return inFlight;
}

const requestedKey = (kind: PermissionKind) => `vantor:permission-requested:${kind}`;

export function markPermissionRequested(kind: PermissionKind): void {
  writeLocal(requestedKey(kind), '1');
}

export function wasPermissionRequested(kind: PermissionKind): boolean {
  return readLocal(requestedKey(kind)) === '1';
}

/** Whether the system can still show its own question for the kind. */
export function canPromptPermission(kind: PermissionKind, status: PermissionStatus): boolean {
  if (kind === 'screen' || kind === 'notifications') return !wasPermissionRequested(kind);
  return status === 'notDetermined' || status === 'unknown';
}

export async function requestSystemPermission(kind: PermissionKind): Promise<void> {
  try {
    if (kind === 'notifications') {
      if (typeof Notification !== 'undefined') await Notification.requestPermission();
      return;
    }
    if (kind === 'accessibility') {
      await openPermissionSettings(kind);
      return;
    }
    await invoke('request_permission', { kind });
  } catch {
    /* the re-check tells what happened */
  }
}

export async function openPermissionSettings(kind: PermissionKind): Promise<void> {
  await invoke('open_permission_settings', { kind }).catch(() => undefined);
}

export function restartApp(): void {
  invokeQuiet('restart_app');
}

/** The first of microphone and screen that is not granted; none outside the program. */
export async function missingRecordingPermission(): Promise<{ kind: RecordingPermission; status: PermissionStatus } | null> {
  if (!isDesktopShell()) return null;
  const s = await checkPermissionStatuses();
  for (const kind of ['microphone', 'screen'] as const) if (s[kind] !== 'granted') return { kind, status: s[kind] };
  return null;
}
