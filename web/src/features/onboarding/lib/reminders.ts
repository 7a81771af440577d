// The reminders step turns start at login on by itself; the later nudge for it is then not needed.
import { writeLocal } from '@/lib/storage';

export const NUDGE_DISMISSED_KEY = 'vantor:autostart-nudge-dismissed';

export interface RemindersDeps {
  autostartOn: () => Promise<boolean>;
  enableAutostart: () => Promise<void>;
  log: (line: string) => void;
}

/** Runs on entering the step: "on" once start at login is on, "failed" when enabling it failed. */
export async function enterReminders(deps: RemindersDeps): Promise<'on' | 'failed'> {
  writeLocal(NUDGE_DISMISSED_KEY, '1');
  try {
    if (await deps.autostartOn()) return 'on';
    await deps.enableAutostart();
    return 'on';
  } catch (e) {
    deps.log(`onboarding_autostart_failed ${e instanceof Error ? e.message : String(e)}`);
    return 'failed';
  }
}
