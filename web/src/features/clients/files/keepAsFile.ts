// An audio file kept as a client file: a resumable upload to the row's storage place.
import { Upload, type UploadOptions } from 'tus-js-client';

export const TUS_CHUNK_BYTES = 6_291_456;
export const TUS_RETRY_DELAYS = [0, 3000, 5000, 10000, 20000];

export interface KeepTarget {
  endpoint: string;
  accessToken: string;
  fileId: string;
  bucket: string;
  path: string;
  mime: string;
  /** Another resume key than the client file's own (a session's recording). */
  fingerprint?: string;
}

export function fingerprintOf(fileId: string, size: number, mime: string): string {
  return `vantor-client-file-${fileId}-${size}-${mime}`;
}

export function progressPercent(sent: number, total: number): number {
  if (!(total > 0)) return 0;
  return Math.max(0, Math.min(100, Math.round((sent / total) * 100)));
}

/** The upload options, apart from the callbacks. */
export function tusOptions(file: Blob, t: KeepTarget): UploadOptions {
  return {
    endpoint: t.endpoint,
    chunkSize: TUS_CHUNK_BYTES,
    retryDelays: TUS_RETRY_DELAYS,
    headers: { authorization: `Bearer ${t.accessToken}` },
    metadata: { bucketName: t.bucket, contentType: t.mime, objectName: t.path },
    fingerprint: async () => t.fingerprint ?? fingerprintOf(t.fileId, file.size, t.mime),
    uploadDataDuringCreation: true,
    removeFingerprintOnSuccess: true,
  };
}

export interface RunningUpload {
  done: Promise<boolean>;
  abort(): void;
}

/** Starts (or resumes) the upload; `done` answers whether it finished. */
export function startKeepAsFile(file: File, t: KeepTarget, onProgress: (percent: number) => void): RunningUpload {
  let upload: Upload | null = null;
  let settle: (ok: boolean) => void = () => undefined;
  const done = new Promise<boolean>((resolve) => {
    settle = resolve;
  });
  upload = new Upload(file, {
    ...tusOptions(file, t),
    onProgress: (sent, total) => onProgress(progressPercent(sent, total)),
    onSuccess: () => settle(true),
    onError: () => settle(false),
  });
  const u = upload;
  void u
    .findPreviousUploads()
    .then((previous) => {
      if (previous.length > 0) u.resumeFromPreviousUpload(previous[0]);
      u.start();
    })
    .catch(() => settle(false));
  return {
    done,
    abort: () => {
      void u.abort(true).catch(() => undefined);
      settle(false);
    },
  };
}

/** The service's resumable endpoint on the backend's host. */
export function resumableEndpoint(backendUrl: string): string {
  return `${new URL(backendUrl).origin}/storage/v1/upload/resumable`;
}
