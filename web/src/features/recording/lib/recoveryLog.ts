// One-line entries in the program's recording recovery log.
import { invoke } from '@/desktop';
import { familyOfPath } from './family';

/** A short, log-safe reason: the error's code, else its message, else the string itself. */
export function reasonText(e: unknown): string {
  let raw = '';
  if (e && typeof e === 'object') {
    const code = (e as { code?: unknown }).code;
    const message = (e as { message?: unknown }).message;
    if (typeof code === 'string' && code !== '') raw = code;
    else if (typeof message === 'string') raw = message;
  } else if (typeof e === 'string') raw = e;
  const cleaned = raw.replace(/[^A-Za-z0-9_]+/g, '_').replace(/^_+|_+$/g, '').slice(0, 60);
  return cleaned === '' ? 'unknown' : cleaned;
}

export function logRecordingRecovery(message: string): void {
  try {
    invoke('log_recording_recovery', { message }).catch(() => undefined);
  } catch {
    /* the log is best effort */
  }
}

export function logNotesTransferFailed(pathOrSession: string, error: unknown): void {
  logRecordingRecovery(`notes_transfer_failed family=${familyOfPath(pathOrSession) ?? 'unknown'} reason=${reasonText(error)}`);
}
