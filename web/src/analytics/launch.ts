// Launch events of the main window, once per page load.
import { track } from './index';
import { appVersion } from './appVersion';
import { invokeOr } from '@/desktop';
import { loadOsPlugin } from '@/desktop/plugins';
import { readLocal, writeLocal } from '@/lib/storage';

export const INSTALLED_KEY = 'vantor:app-installed-reported';
let ran = false;

function storageReadable(): boolean {
  try {
    void window.localStorage.getItem(INSTALLED_KEY);
    return true;
  } catch {
    return false;
  }
}

export async function runLaunchEvents(): Promise<void> {
  if (ran) return;
  ran = true;
  const autostart = (await invokeOr<unknown>('is_autostart_launch', undefined, false)) === true;
  track('app_opened', { autostart });
  if (storageReadable() && readLocal(INSTALLED_KEY) === null) {
    let osVersion: string | null = null;
    try {
      osVersion = (await (await loadOsPlugin())?.version()) ?? null;
    } catch {
      osVersion = null;
    }
    track('app_installed', { app_version: await appVersion(), os_version: osVersion });
    writeLocal(INSTALLED_KEY, new Date().toISOString());
  }
  const elapsed = await invokeOr<unknown>('launch_elapsed_ms', undefined, 0);
  track('app_ready_to_record', { duration_ms: typeof elapsed === 'number' ? elapsed : 0, autostart });
}

export function resetLaunchForTests(): void {
  ran = false;
}
