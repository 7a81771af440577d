// Resumable upload from an ordinary browser (tus 1.0.0), used for browser recordings and for imports
// outside the program.
import { Upload } from 'tus-js-client';

export const BROWSER_CHUNK_BYTES = 6_291_456;
export const BROWSER_RETRY_DELAYS = [0, 3_000, 5_000, 10_000, 20_000];
const ABORT_POLL_MS = 500;

export interface BrowserTusTarget {
  tus_upload_url: string;
  audio_bucket: string;
  audio_path: string;
  contentType: string;
}

export interface BrowserTusRequest {
  audio: Blob;
  target: BrowserTusTarget;
  fingerprint: string;
  /** The current access token, read before every request. */
  accessToken: () => Promise<string | null>;
  onProgress?: (percent: number) => void;
  shouldAbort?: () => boolean;
}

export type BrowserTusOutcome = 'ok' | 'failed' | 'cancelled';

/** tus keeps resumable uploads under "tus::<fingerprint>::…"; a cancelled one must not be resumed. */
function forgetStored(fingerprint: string): void {
  try {
    const prefix = `tus::${fingerprint}::`;
    for (let i = localStorage.length - 1; i >= 0; i -= 1) {
      const key = localStorage.key(i);
      if (key?.startsWith(prefix)) localStorage.removeItem(key);
    }
  } catch {
    /* storage unavailable: nothing was kept */
  }
}

export function uploadWithBrowserTus(req: BrowserTusRequest): Promise<BrowserTusOutcome> {
  return new Promise((resolve) => {
    let settled = false;
    let poll: ReturnType<typeof setInterval> | null = null;
    const warnLeaving = (e: BeforeUnloadEvent) => {
      e.preventDefault();
      e.returnValue = '';
    };
    const finish = (outcome: BrowserTusOutcome) => {
      if (settled) return;
      settled = true;
      if (poll) clearInterval(poll);
      window.removeEventListener('beforeunload', warnLeaving);
      resolve(outcome);
    };
    const upload = new Upload(req.audio, {
      endpoint: req.target.tus_upload_url,
      chunkSize: BROWSER_CHUNK_BYTES,
      retryDelays: BROWSER_RETRY_DELAYS,
      uploadDataDuringCreation: true,
      removeFingerprintOnSuccess: true,
      fingerprint: async () => req.fingerprint,
      metadata: {
        bucketName: req.target.audio_bucket,
        objectName: req.target.audio_path,
        contentType: req.target.contentType,
      },
      onBeforeRequest: async (r) => {
        const token = await req.accessToken();
        if (token) r.setHeader('authorization', `Bearer ${token}`);
      },
      onProgress: (sent, total) => {
        if (total > 0) req.onProgress?.(Math.min(100, Math.max(0, Math.round((sent / total) * 100))));
      },
      onSuccess: () => finish('ok'),
      onError: () => finish('failed'),
    });
    const cancel = () => {
      void upload.abort(true).catch(() => undefined).finally(() => forgetStored(req.fingerprint));
      forgetStored(req.fingerprint);
      finish('cancelled');
    };
    window.addEventListener('beforeunload', warnLeaving);
    poll = setInterval(() => {
      if (req.shouldAbort?.()) cancel();
    }, ABORT_POLL_MS);
    void upload
      .findPreviousUploads()
      .then((previous) => {
        if (settled) return;
        if (req.shouldAbort?.()) return cancel();
        if (previous.length > 0) upload.resumeFromPreviousUpload(previous[0]);
        upload.start();
      })
      .catch(() => {
        if (!settled) upload.start();
      });
  });
}
