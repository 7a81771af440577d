// What the upload dialog shows for a session's processing status and upload progress.

export type UploadStage = 'upload' | 'transcript' | 'analysis';

export const SLOW_AFTER_MS = 300_000;

export function stageOf(status: string | null): UploadStage {
  if (status === null || status === 'uploading') return 'upload';
  if (status === 'ready_for_transcription' || status === 'transcribing') return 'transcript';
  return 'analysis';
}

/** Overall progress in percent: the upload fills 4..40, then fixed steps. */
export function progressOf(status: string | null, uploadPercent: number | null): number {
  switch (stageOf(status)) {
    case 'upload':
      return uploadPercent === null ? 14 : 4 + Math.min(100, Math.max(0, uploadPercent)) * 0.36;
    case 'transcript':
      return status === 'transcribing' ? 66 : 42;
    default:
      return 90;
  }
}

/** Minutes left as shown, or null once the session is slower than expected. */
export function minutesLeft(progress: number, sinceCreatedMs: number | null): number | null {
  if (sinceCreatedMs !== null && sinceCreatedMs > SLOW_AFTER_MS) return null;
  if (progress < 40) return 3;
  if (progress < 85) return 2;
  return 1;
}
