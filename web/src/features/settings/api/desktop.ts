// What the settings ask the desktop program. Every failure is quiet and answers a safe default.
import { invokeOr, isDesktopShell } from '@/desktop';
import { type PermissionKind, type PermissionStatus, toStatus } from '@/features/permissions';

export type MutedSource = { key: string; label: string };

export async function autostartEnabled(): Promise<boolean> {
  return (await invokeOr<unknown>('plugin:autostart|is_enabled', {}, false)) === true;
}

/** Writes or removes the login entry; the switch keeps the chosen value either way. */
export async function setAutostart(on: boolean): Promise<void> {
  await invokeOr(on ? 'plugin:autostart|enable' : 'plugin:autostart|disable', {}, null);
}

export async function meetingDetectionEnabled(): Promise<boolean> {
  // A failed read counts as on.
  return (await invokeOr<unknown>('get_meeting_detection_enabled', {}, true)) !== false;
}

export async function setMeetingDetection(enabled: boolean): Promise<void> {
  await invokeOr('set_meeting_detection_enabled', { enabled }, null);
}

export async function mutedSources(): Promise<MutedSource[]> {
  const list = await invokeOr<unknown>('get_muted_meeting_sources', {}, []);
  if (!Array.isArray(list)) return [];
  return list.filter((x): x is MutedSource => !!x && typeof x.key === 'string').map((x) => ({ key: x.key, label: typeof x.label === 'string' ? x.label : x.key }));
}

export async function unmuteSource(key: string): Promise<void> {
  await invokeOr('unmute_meeting_source', { key }, null);
}

/** The kinds this program asks for on Linux and Windows; screen and accessibility need no grant there. */
export const PERMISSION_KINDS: PermissionKind[] = ['microphone', 'notifications'];

export async function readPermissions(): Promise<{ kinds: PermissionKind[]; states: Partial<Record<PermissionKind, PermissionStatus>> }> {
  if (!isDesktopShell()) return { kinds: [], states: {} };
  const [answer, notify] = await Promise.all([
    invokeOr<Record<string, unknown>>('check_permissions', {}, {}),
    invokeOr<unknown>('plugin:notification|is_permission_granted', {}, null),
  ]);
  const kinds = PERMISSION_KINDS;
  const states: Partial<Record<PermissionKind, PermissionStatus>> = {};
  for (const k of kinds) states[k] = k === 'notifications' ? (notify === true ? 'granted' : notify === false ? 'notDetermined' : 'unknown') : toStatus(answer?.[k]);
  return { kinds, states };
}

export async function askPermission(kind: PermissionKind): Promise<void> {
  if (kind === 'notifications') await invokeOr('plugin:notification|request_permission', {}, null);
  else await invokeOr('request_permission', { kind }, null);
}

export async function openPermissionSettings(kind: PermissionKind): Promise<void> {
  await invokeOr('open_permission_settings', { kind }, null);
}
