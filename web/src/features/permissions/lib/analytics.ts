// What the permission flows report, and the screen permission that waits for a restart.
import { track } from '@/analytics';
import { readJson, removeLocal, writeLocal } from '@/lib/storage';
import type { PermissionKind } from './status';

export type PromptAction = 'system_prompt' | 'settings_deeplink';

const SCREEN_PENDING_KEY = 'vantor:permission-screen-pending';
const SCREEN_PENDING_MAX_MS = 2_592_000_000;

export function notePromptShown(kind: PermissionKind, surface: string, action: PromptAction): void {
  track('permission_prompt_shown', { kind, surface, action });
}

export function notePermissionOutcome(o: { kind: PermissionKind; surface: string; granted: boolean; before: boolean; action: PromptAction }, now = Date.now()): void {
  if (o.granted) {
    if (!o.before) track('permission_granted', { kind: o.kind, surface: o.surface });
    return;
  }
  if (o.kind === 'screen') {
    writeLocal(SCREEN_PENDING_KEY, JSON.stringify({ surface: o.surface, ts: now }));
    if (o.action === 'system_prompt') track('permission_pending_restart', { kind: o.kind, surface: o.surface });
    return;
  }
  if (o.action === 'system_prompt' && !o.before) track('permission_denied', { kind: o.kind, surface: o.surface });
}

export function notePendingScreenOutcome(status: string, now = Date.now()): void {
  const marker = readJson<{ surface?: unknown; ts?: unknown }>(SCREEN_PENDING_KEY);
  if (!marker || typeof marker !== 'object') return;
  if (status === 'granted') {
    track('permission_granted', { kind: 'screen', surface: typeof marker.surface === 'string' ? marker.surface : 'unknown' });
    removeLocal(SCREEN_PENDING_KEY);
    return;
  }
  if (typeof marker.ts !== 'number' || now - marker.ts > SCREEN_PENDING_MAX_MS) removeLocal(SCREEN_PENDING_KEY);
}
