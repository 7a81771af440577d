// Uploads an imported file to the session made for it: through the program (persisted as a draft,
// resumable upload) inside the desktop program, straight from the page in a browser.
import type { Session, SupabaseClient } from '@supabase/supabase-js';
import { emit, errorText, invoke, isDesktop } from '@/desktop';
import { getSupabaseClient } from '@/cloud/client';
import { listDraftViews } from '@/features/recording';
import { uploadPipeline, type SessionTarget } from '@/features/upload';
import { uploadWithBrowserTus } from '@/features/browserRecording';
import type { ImportExt } from './audioTypes';
import { persistImportedAudio } from './persist';

const REFRESH_MARGIN_MS = 900_000;

export type UploadImportedReason =
  | 'no_supabase'
  | 'no_auth'
  | 'persist_failed'
  | 'busy'
  | 'cancelled'
  | 'upload_failed'
  | 'finalize_failed';

export type UploadImportedResult = { ok: true; path: string | null } | { ok: false; reason: UploadImportedReason; path: string | null };

export interface UploadImportedRequest {
  file: Blob;
  ext: ImportExt;
  /** The session made for the file by "create_session". */
  created: SessionTarget;
  clientId: string;
  clientLabel?: string;
  clientAvatar?: string;
  onProgress?: (percent: number) => void;
  /** The program's path of the persisted file (null in a browser): "vantor-upload-progress" names it. */
  onPersisted?: (path: string | null) => void;
  shouldAbort?: () => boolean;
}

/** round(sent / total × 100) within 0..100; 0 without a size. */
export function uploadPercent(sent: number, total: number): number {
  if (!(total > 0)) return 0;
  return Math.min(100, Math.max(0, Math.round((sent / total) * 100)));
}

async function signedIn(c: SupabaseClient): Promise<Session | null> {
  let s = (await c.auth.getSession()).data.session;
  if (s && typeof s.expires_at === 'number' && s.expires_at * 1000 - Date.now() < REFRESH_MARGIN_MS) {
    const r = await c.auth.refreshSession();
    if (r.data.session) s = r.data.session;
  }
  return s;
}

async function finalized(sessionId: string, uploadFailed: boolean): Promise<UploadImportedReason | null> {
  if (await uploadPipeline.finalizeSession(sessionId)) return null;
  return uploadFailed ? 'upload_failed' : 'finalize_failed';
}

async function inBrowser(c: SupabaseClient, req: UploadImportedRequest): Promise<UploadImportedResult> {
  const sessionId = req.created.session_id;
  req.onPersisted?.(null);
  const outcome = await uploadWithBrowserTus({
    audio: req.file,
    target: req.created,
    fingerprint: `vantor-import-${sessionId}`,
    accessToken: async () => (await c.auth.getSession()).data.session?.access_token ?? null,
    onProgress: req.onProgress,
    shouldAbort: req.shouldAbort,
  });
  if (outcome === 'cancelled') return { ok: false, reason: 'cancelled', path: null };
  const failed = await finalized(sessionId, outcome === 'failed');
  if (failed) return { ok: false, reason: failed, path: null };
  void emit('vantor-sessions-changed', { clientId: req.clientId, sessionId });
  return { ok: true, path: null };
}

async function inProgram(req: UploadImportedRequest, token: string, uid: string): Promise<UploadImportedResult> {
  const sessionId = req.created.session_id;
  let path: string | null = (await listDraftViews()).find((d) => d.session_id === sessionId && d.session_therapist_id === uid)?.path ?? null;
  try {
    if (!path) {
      try {
        path = await persistImportedAudio({
          file: req.file,
          ext: req.ext,
          clientId: req.clientId,
          clientLabel: req.clientLabel,
          clientAvatar: req.clientAvatar,
          sessionId,
          therapistId: uid,
        });
      } catch {
        return { ok: false, reason: 'persist_failed', path: null };
      }
    }
    req.onPersisted?.(path);
    if (!uploadPipeline.enter(path)) return { ok: false, reason: 'busy', path };
    try {
      if (req.shouldAbort?.()) return { ok: false, reason: 'cancelled', path };
      let uploadFailed = false;
      try {
        await invoke('upload_recording', {
          path,
          endpoint: req.created.tus_upload_url,
          token,
          bucket: req.created.audio_bucket,
          object: req.created.audio_path,
          contentType: req.created.contentType,
        });
      } catch (e) {
        const text = errorText(e);
        if (text.includes('upload_cancelled')) return { ok: false, reason: 'cancelled', path };
        if (text.includes('upload_in_flight')) return { ok: false, reason: 'busy', path };
        uploadFailed = true;
      }
      const failed = await finalized(sessionId, uploadFailed);
      if (failed) return { ok: false, reason: failed, path };
      void emit('vantor-sessions-changed', { clientId: req.clientId, sessionId });
      return { ok: true, path };
    } finally {
      uploadPipeline.leave(path);
    }
  } catch {
    return { ok: false, reason: 'upload_failed', path };
  }
}

export async function uploadImported(req: UploadImportedRequest): Promise<UploadImportedResult> {
  const c = getSupabaseClient();
  if (!c) return { ok: false, reason: 'no_supabase', path: null };
  let s: Session | null;
  try {
    s = await signedIn(c);
  } catch {
    s = null;
  }
  const token = s?.access_token;
  const uid = s?.user?.id;
  if (!token || !uid) return { ok: false, reason: 'no_auth', path: null };
  try {
    return isDesktop() ? await inProgram(req, token, uid) : await inBrowser(c, req);
  } catch {
    return { ok: false, reason: 'upload_failed', path: null };
  }
}
