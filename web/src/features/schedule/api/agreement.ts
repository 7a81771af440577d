// The client agreement: a PDF checked here, stored in its bucket and published by the service.
import type { SupabaseClient } from '@supabase/supabase-js';
import { type RandomBytes, cryptoBytes, longToken } from '../lib/tokens';

export const AGREEMENT_BUCKET = 'therapist-contracts';
export const AGREEMENT_MAX_BYTES = 10 * 1024 * 1024;
export const AGREEMENT_URL_SECONDS = 600;
const TABLE = 'therapist_contract_documents';

export type AgreementRejection = 'size' | 'type';

export interface Agreement {
  id: string;
  version: number;
  originalName: string;
  publicToken: string;
  storagePath: string;
}

export interface AgreementFile {
  name: string;
  size: number;
  type: string;
  slice: (start: number, end: number) => Blob;
}

function bytesOf(blob: Blob): Promise<ArrayBuffer> {
  if (typeof blob.arrayBuffer === 'function') return blob.arrayBuffer();
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(r.result as ArrayBuffer);
    r.onerror = () => reject(r.error);
    r.readAsArrayBuffer(blob);
  });
}

/** Too large, or not beginning with "%PDF-": refused before anything is sent. */
export async function checkAgreementFile(file: AgreementFile): Promise<AgreementRejection | null> {
  if (file.size > AGREEMENT_MAX_BYTES) return 'size';
  const head = new Uint8Array(await bytesOf(file.slice(0, 5)));
  return String.fromCharCode(...head) === '%PDF-' ? null : 'type';
}

interface Row {
  id: string;
  version: number;
  original_name: string;
  public_token: string;
  storage_path: string;
}

const toAgreement = (r: Row): Agreement => ({ id: r.id, version: r.version, originalName: r.original_name, publicToken: r.public_token, storagePath: r.storage_path });

export async function currentAgreement(client: SupabaseClient, therapistId: string): Promise<Agreement | null> {
  const { data, error } = await client
    .from(TABLE)
    .select('id, version, original_name, public_token, storage_path')
    .eq('therapist_id', therapistId)
    .not('published_at', 'is', null)
    .is('archived_at', null)
    .order('version', { ascending: false })
    .limit(1);
  if (error) throw new Error(error.message || 'agreement_failed');
  const row = (data as Row[] | null)?.[0];
  return row ? toAgreement(row) : null;
}

export type UploadResult = { ok: true; agreement: Agreement } | { ok: false; reason: AgreementRejection | 'upload_failed' };

export async function uploadAgreement(client: SupabaseClient, therapistId: string, file: AgreementFile & Blob, random: RandomBytes = cryptoBytes): Promise<UploadResult> {
  const rejected = await checkAgreementFile(file);
  if (rejected) return { ok: false, reason: rejected };
  const inserted = await client
    .from(TABLE)
    .insert({ therapist_id: therapistId, original_name: file.name, public_token: longToken(random), mime_type: 'application/pdf', size_bytes: file.size })
    .select('id, version, original_name, public_token, storage_path')
    .single();
  if (inserted.error || !inserted.data) return { ok: false, reason: 'upload_failed' };
  const row = inserted.data as Row;
  const up = await client.storage
    .from(AGREEMENT_BUCKET)
    .upload(row.storage_path, file, { contentType: file.type || 'application/pdf', cacheControl: '0', upsert: false });
  if (up.error) {
    await client.storage.from(AGREEMENT_BUCKET).remove([row.storage_path]);
    await client.from(TABLE).delete().eq('id', row.id);
    return { ok: false, reason: 'upload_failed' };
  }
  const published = await client.rpc('publish_therapist_contract', { p_document_id: row.id });
  if (published.error) {
    // The publish may have landed even though its answer was lost.
    const now = await currentAgreement(client, therapistId).catch(() => null);
    if (now?.id !== row.id) return { ok: false, reason: 'upload_failed' };
  }
  return { ok: true, agreement: toAgreement(row) };
}

export async function withdrawAgreement(client: SupabaseClient, id: string, nowMs: number = Date.now()): Promise<void> {
  const { error } = await client.from(TABLE).update({ archived_at: new Date(nowMs).toISOString() }).eq('id', id);
  if (error) throw new Error(error.message || 'agreement_failed');
}

export async function agreementPreviewUrl(client: SupabaseClient, a: Agreement): Promise<string> {
  const { data, error } = await client.storage.from(AGREEMENT_BUCKET).createSignedUrl(a.storagePath, AGREEMENT_URL_SECONDS);
  if (error || !data?.signedUrl) throw new Error('agreement_preview_failed');
  return data.signedUrl;
}

export function agreementPublicUrl(backendUrl: string, publicToken: string): string {
  return `${backendUrl.replace(/\/+$/u, '')}/functions/v1/booking_contract/${publicToken}.pdf`;
}
