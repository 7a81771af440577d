// Before a sign-out in the browser: recordings not yet uploaded would be lost with the account's
// data, so the therapist is asked first and they are deleted only when the answer is yes.
import { discardRecording, listUnsentRecordings } from './recorder';

/** True when the sign-out may go on. */
export async function settleUnsentBeforeSignOut(userId: string, ask: () => boolean): Promise<boolean> {
  const unsent = await listUnsentRecordings(userId, null);
  if (unsent.length === 0) return true;
  if (!ask()) return false;
  for (const meta of unsent) await discardRecording(meta.id);
  return true;
}
