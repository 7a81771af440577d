// The main window's "upload session": one audio file for one client through the import chain, with
// the texts the overlay shows for each outcome.
import type { Strings } from '@/i18n';
import type { ImportFileRequest, ImportFileResult } from './importOperation';

export interface UploadSessionOutcome {
  ok: boolean;
  /** What to tell the user: the success line or the reason it failed. */
  text: string;
  sessionId: string | null;
}

export type ImportFile = (req: ImportFileRequest) => Promise<ImportFileResult>;

/** "812 KB" below 1 MiB, else megabytes with one decimal. */
export function fileSizeText(bytes: number, s: Strings['main']['upload']): string {
  if (bytes < 1_048_576) return s.sizeKb(String(Math.max(1, Math.round(bytes / 1024))));
  return s.sizeMb((bytes / 1_048_576).toFixed(1));
}

/** The text for a failed import; a refused session creation keeps the service's own words. */
export function uploadFailureText(r: Extract<ImportFileResult, { ok: false }>, s: Strings['main']['upload']): string {
  switch (r.reason) {
    case 'unsupported_file':
      return s.unsupportedFile;
    case 'profile_required':
      return s.profileRequired;
    case 'not_available':
      return s.notAvailable;
    case 'create_failed':
      return r.message?.trim() || s.failed;
    default:
      return s.failed;
  }
}

export async function uploadSession(
  importFile: ImportFile,
  req: ImportFileRequest,
  s: Strings['main']['upload'],
): Promise<UploadSessionOutcome> {
  const r = await importFile(req);
  if (!r.ok) return { ok: false, text: uploadFailureText(r, s), sessionId: r.sessionId };
  // The program already uploads this file: it finishes there.
  return { ok: true, text: r.busy ? s.background : s.uploaded, sessionId: r.sessionId };
}
