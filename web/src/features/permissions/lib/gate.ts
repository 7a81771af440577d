// The permission step in front of a recording start: ask or open the settings, then look again.
import { useEffect, useRef } from 'react';
import { notePermissionOutcome, notePromptShown, type PromptAction } from './analytics';
import {
  canPromptPermission,
  markPermissionRequested,
  missingRecordingPermission,
  openPermissionSettings,
  requestSystemPermission,
  type PermissionStatus,
  type RecordingPermission,
} from './status';

export interface MissingPermission {
  kind: RecordingPermission;
  status: PermissionStatus;
}

export function promptActionFor(kind: RecordingPermission, status: PermissionStatus): PromptAction {
  return canPromptPermission(kind, status) ? 'system_prompt' : 'settings_deeplink';
}

/** Asks the system (or opens its settings) for the kind; the answer is what is still missing afterwards. */
export async function fixPermission(missing: MissingPermission, surface: string): Promise<MissingPermission | null> {
  const action = promptActionFor(missing.kind, missing.status);
  notePromptShown(missing.kind, surface, action);
  if (action === 'system_prompt') {
    markPermissionRequested(missing.kind);
    await requestSystemPermission(missing.kind);
  } else {
    await openPermissionSettings(missing.kind);
  }
  const still = await missingRecordingPermission();
  notePermissionOutcome({ kind: missing.kind, surface, granted: still?.kind !== missing.kind, before: false, action });
  return still;
}

/** While active, every focus of the window or return to the page runs the check (the user back from the settings). */
export function useRecheckOnReturn(active: boolean, recheck: () => void): void {
  const ref = useRef(recheck);
  ref.current = recheck;
  useEffect(() => {
    if (!active) return;
    const on = () => {
      if (document.visibilityState !== 'hidden') ref.current();
    };
    window.addEventListener('focus', on);
    document.addEventListener('visibilitychange', on);
    return () => {
      window.removeEventListener('focus', on);
      document.removeEventListener('visibilitychange', on);
    };
  }, [active]);
}
