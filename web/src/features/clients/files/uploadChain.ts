// A client file's way to the service: its row, its stored object, finalize, then the processing router.
import { storedFailure, type FailureReason } from './failures';
import type { ClientFileRow } from '../api/pageData';

export interface CallError {
  code: string;
  status?: number;
}

export type CallResult<T> = { data: T; error: null } | { data: null; error: CallError };

/** What the chain needs of the service; the page passes the cloud client's calls. */
export interface FilesBackend {
  insertRow(row: { client_id: string; original_name: string; mime_type: string; size_bytes: number; is_multichannel: boolean }): Promise<ClientFileRow | null>;
  uploadObject(bucket: string, path: string, file: Blob, contentType: string): Promise<boolean>;
  removeObject(bucket: string, path: string): Promise<boolean>;
  /** Deletes the row by id for the signed-in therapist; false when it failed. */
  deleteRow(id: string): Promise<boolean>;
  call<T>(name: string, body: Record<string, unknown>): Promise<CallResult<T>>;
  /** Re-reads (and refreshes) the sign-in session before a second try. */
  refreshSession(): Promise<void>;
  readStatus(id: string): Promise<{ status: string; failure_code: string | null } | null>;
  sleep(ms: number): Promise<void>;
}

export type StepResult = { ok: true; status: string } | { ok: false; reason: FailureReason };

export const FINALIZE_ATTEMPTS = 2;
export const FINALIZE_GAP_MS = 750;
const FINALIZED = ['ready_for_processing', 'processing', 'awaiting_transcript', 'processed'];
const ROUTED = ['processing', 'processed'];

const isNetwork = (e: CallError) => e.status === undefined || e.status === 0;

/** One call, tried again once after a session refresh when refused with 401. */
export async function callWithRefresh<T>(b: FilesBackend, name: string, body: Record<string, unknown>): Promise<CallResult<T>> {
  const first = await b.call<T>(name, body);
  if (!first.error || first.error.status !== 401) return first;
  await b.refreshSession();
  return b.call<T>(name, body);
}

export async function finalizeFile(b: FilesBackend, fileId: string): Promise<StepResult> {
  let last: CallError | null = null;
  for (let attempt = 0; attempt < FINALIZE_ATTEMPTS; attempt += 1) {
    if (attempt > 0) await b.sleep(FINALIZE_GAP_MS);
    const r = await callWithRefresh<{ status?: string }>(b, 'finalize_upload', { client_file_id: fileId });
    if (!r.error) return { ok: true, status: r.data?.status ?? 'ready_for_processing' };
    last = r.error;
    if (r.error.status === 401) return { ok: false, reason: 'expired' };
    const row = await b.readStatus(fileId);
    if (row && FINALIZED.includes(row.status)) return { ok: true, status: row.status };
    if (row && row.status !== 'uploading') return { ok: false, reason: storedFailure(row.failure_code) };
  }
  return { ok: false, reason: last && isNetwork(last) ? 'network' : 'finalize' };
}

export async function routeFile(b: FilesBackend, fileId: string, status: string): Promise<StepResult> {
  if (status !== 'ready_for_processing') return { ok: true, status };
  const r = await callWithRefresh<unknown>(b, 'source_processing_router', { client_file_id: fileId });
  if (!r.error) return { ok: true, status: 'processing' };
  if (r.error.status === 401) return { ok: false, reason: 'expired' };
  const row = await b.readStatus(fileId);
  if (row && ROUTED.includes(row.status)) return { ok: true, status: row.status };
  if (row && row.status !== 'ready_for_processing') return { ok: false, reason: storedFailure(row.failure_code) };
  if (r.error.code === 'unsupported_client_file_processor') return { ok: false, reason: 'unsupportedProcessor' };
  return { ok: false, reason: isNetwork(r.error) ? 'network' : 'route' };
}

export async function finalizeAndRoute(b: FilesBackend, fileId: string): Promise<StepResult> {
  const f = await finalizeFile(b, fileId);
  return f.ok ? routeFile(b, fileId, f.status) : f;
}

export type UploadOutcome =
  | { ok: true; row: ClientFileRow; status: string }
  | { ok: false; stage: 'connection'; row: null }
  | { ok: false; stage: 'process'; row: ClientFileRow; reason: FailureReason };

/** Row, stored object, finalize and route of one document, image or spreadsheet. */
export async function uploadClientFile(b: FilesBackend, clientId: string, file: File, mime: string, existing: ClientFileRow | null = null): Promise<UploadOutcome> {
  let row = existing;
  if (!row) {
    row = await b.insertRow({ client_id: clientId, original_name: file.name.trim() || 'Untitled file', mime_type: mime, size_bytes: file.size, is_multichannel: false }).catch(() => null);
    if (!row) return { ok: false, stage: 'connection', row: null };
    const stored = await b.uploadObject(row.storage_bucket, row.storage_path, file, mime).catch(() => false);
    if (!stored) {
      await b.removeObject(row.storage_bucket, row.storage_path).catch(() => false);
      await b.deleteRow(row.id).catch(() => false);
      return { ok: false, stage: 'connection', row: null };
    }
  }
  const done = await finalizeAndRoute(b, row.id);
  return done.ok ? { ok: true, row, status: done.status } : { ok: false, stage: 'process', row, reason: done.reason };
}

/** Row first, stored object after: the list never shows a file whose content is gone. */
export async function deleteServerFile(b: FilesBackend, row: Pick<ClientFileRow, 'id' | 'storage_bucket' | 'storage_path'>): Promise<boolean> {
  const gone = await b.deleteRow(row.id).catch(() => false);
  if (!gone) return false;
  // A stored object left behind is invisible to the user; the row is what the list shows.
  await b.removeObject(row.storage_bucket, row.storage_path).catch(() => false);
  return true;
}
