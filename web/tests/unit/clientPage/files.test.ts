// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { AUDIO_LIMIT, familyOf, importExtension, mimeFor, shortName, sizeLimit } from '@/features/clients/files/limits';
import { movieCreationTime, sessionDateOf } from '@/features/clients/files/mvhd';
import { deleteServerFile, uploadClientFile, type CallResult, type FilesBackend } from '@/features/clients/files/uploadChain';
import { storedFailure } from '@/features/clients/files/failures';
import type { ClientFileRow } from '@/features/clients/api/pageData';

describe('file families, MIME types and limits', () => {
  it.each([
    ['notes.PDF', '', 'document', 'application/pdf'],
    ['table.csv', 'application/vnd.ms-excel', 'spreadsheet', 'application/vnd.ms-excel'],
    ['table.csv', 'application/octet-stream', 'spreadsheet', 'text/csv'],
    ['voice.m4a', 'audio/mp4', 'audio', 'audio/mp4'],
    ['voice.m4a', 'audio/mpeg', 'audio', 'audio/x-m4a'],
    ['call.wav', 'audio/x-wav', 'audio', 'audio/x-wav'],
    ['call.wav', '', 'audio', 'audio/wav'],
    ['photo.JPG', 'image/jpeg', 'image', 'image/jpeg'],
    ['clip.mov', 'video/quicktime', 'audio', 'video/quicktime'],
    ['anything', 'video/x-matroska', 'audio', 'video/x-matroska'],
    ['archive.zip', 'application/zip', 'unsupported', 'application/zip'],
    ['noext', '', 'unsupported', ''],
  ])('%s (%s) -> %s, %s', (name, mime, family, kept) => {
    expect(familyOf(name, mime)).toBe(family);
    expect(mimeFor(name, mime)).toBe(kept);
  });

  it.each([
    ['image/png', 26_214_400],
    ['audio/wav', 1_073_741_824],
    ['video/mp4', 1_073_741_824],
    ['text/plain', 10_485_760],
    ['application/vnd.ms-excel', 10_485_760],
    ['application/pdf', 52_428_800],
  ])('limit of %s is %d', (mime, limit) => expect(sizeLimit(mime)).toBe(limit));

  it('refuses a 30 MiB PNG but takes a 30 MiB PDF', () => {
    const size = 30 * 1024 * 1024;
    expect(size > sizeLimit('image/png')).toBe(true);
    expect(size > sizeLimit('application/pdf')).toBe(false);
    expect(AUDIO_LIMIT).toBe(2 ** 30);
  });

  it.each([
    ['audio/mpeg', 'mp3'],
    ['audio/x-wav', 'wav'],
    ['audio/aac', 'm4a'],
    ['audio/ogg', null],
  ])('imports %s as %s', (mime, ext) => expect(importExtension(mime)).toBe(ext));

  it('shortens long names in the middle and keeps the extension', () => {
    const name = `${'a'.repeat(40)}${'b'.repeat(40)}.docx`;
    const short = shortName(name);
    expect(short).toHaveLength(48);
    expect(short.startsWith('aaaa')).toBe(true);
    expect(short.endsWith('bbb.docx')).toBe(true);
    expect(short).toContain('…');
    expect(shortName('short.pdf')).toBe('short.pdf');
  });
});

// --- movie header ---------------------------------------------------------------------------

const MAC_OFFSET = 2_082_844_800;
function box(type: string, body: Uint8Array, size?: number, large = false): Uint8Array {
  const header = large ? 16 : 8;
  const out = new Uint8Array(header + body.length);
  const v = new DataView(out.buffer);
  if (large) {
    v.setUint32(0, 1);
    v.setBigUint64(8, BigInt(size ?? out.length));
  } else v.setUint32(0, size ?? out.length);
  for (let i = 0; i < 4; i += 1) out[4 + i] = type.charCodeAt(i);
  out.set(body, header);
  return out;
}
function mvhd(unixSeconds: number, version: 0 | 1): Uint8Array {
  const body = new Uint8Array(version === 1 ? 28 : 16);
  const v = new DataView(body.buffer);
  v.setUint8(0, version);
  if (version === 1) v.setBigUint64(4, BigInt(unixSeconds + MAC_OFFSET));
  else v.setUint32(4, unixSeconds + MAC_OFFSET);
  return box('mvhd', body);
}
const cat = (...parts: Uint8Array[]) => {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let o = 0;
  for (const p of parts) {
    out.set(p, o);
    o += p.length;
  }
  return out;
};
const blobOf = (bytes: Uint8Array) => new Blob([bytes as BlobPart]);
const T = Date.UTC(2025, 4, 6, 10, 30) / 1000;

describe('movie header reader', () => {
  it.each<[string, Uint8Array, number | null]>([
    ['version 0 after ftyp and free', cat(box('ftyp', new Uint8Array(12)), box('free', new Uint8Array(100)), box('moov', mvhd(T, 0))), T * 1000],
    ['version 1 with 64-bit times', cat(box('ftyp', new Uint8Array(4)), box('moov', mvhd(T, 1))), T * 1000],
    ['a 64-bit size before the movie', cat(box('mdat', new Uint8Array(40), undefined, true), box('moov', mvhd(T, 0))), T * 1000],
    ['a moov with size 0 runs to the end', cat(box('ftyp', new Uint8Array(4)), box('moov', mvhd(T, 0), 0)), T * 1000],
    ['a box under 8 bytes stops the scan', cat(box('ftyp', new Uint8Array(4), 4), box('moov', mvhd(T, 0))), null],
    ['a box overrunning the file stops the scan', cat(box('mdat', new Uint8Array(8), 9999), box('moov', mvhd(T, 0))), null],
    ['no movie box', cat(box('ftyp', new Uint8Array(4)), box('mdat', new Uint8Array(16))), null],
    ['a truncated header', new Uint8Array([0, 0, 0]), null],
  ])('%s', async (_n, bytes, expected) => {
    expect(await movieCreationTime(blobOf(bytes))).toBe(expected);
  });

  it('reads only headers, through Blob.slice', async () => {
    const big = cat(box('mdat', new Uint8Array(200_000)), box('moov', mvhd(T, 0)));
    const blob = blobOf(big);
    const slice = vi.spyOn(blob, 'slice');
    const read = vi.spyOn(Blob.prototype, 'arrayBuffer');
    expect(await movieCreationTime(blob)).toBe(T * 1000);
    expect(slice).toHaveBeenCalled();
    expect(read.mock.contexts).not.toContain(blob);
    expect(read.mock.contexts.every((b) => (b as Blob).size <= 16)).toBe(true);
  });

  it('dates a recording from its header, else its file time, else now', async () => {
    const now = Date.UTC(2026, 11, 17);
    const withHeader = new File([cat(box('moov', mvhd(T, 0))) as BlobPart], 'call.m4a', { lastModified: now - 1000 });
    expect(await sessionDateOf(withHeader, now)).toBe(T * 1000);
    const future = new File([cat(box('moov', mvhd(now / 1000 + 86_400, 0))) as BlobPart], 'call.mov', { lastModified: now - 5000 });
    expect(await sessionDateOf(future, now)).toBe(now - 5000);
    const ancient = new File([new Uint8Array(4) as BlobPart], 'call.wav', { lastModified: Date.UTC(1980, 0, 1) });
    expect(await sessionDateOf(ancient, now)).toBe(now);
  });
});

// --- upload chain -------------------------------------------------------------------------------

const fileRow = (over: Partial<ClientFileRow> = {}): ClientFileRow => ({
  id: 'f1',
  client_id: 'c1',
  storage_bucket: 'client-files',
  storage_path: 'u/c1/f1',
  original_name: 'notes.pdf',
  mime_type: 'application/pdf',
  size_bytes: 10,
  actual_size_bytes: null,
  status: 'uploading',
  failure_code: null,
  stt_submitted_at: null,
  is_multichannel: false,
  quality_flags: null,
  uploaded_at: null,
  created_at: '2026-12-17T00:00:00Z',
  ...over,
});

type Scripted = CallResult<unknown>;
function backend(script: { finalize?: Scripted[]; router?: Scripted[]; statuses?: ({ status: string; failure_code: string | null } | null)[]; upload?: boolean; deleteRow?: boolean }) {
  const log: string[] = [];
  const finalize = [...(script.finalize ?? [])];
  const router = [...(script.router ?? [])];
  const statuses = [...(script.statuses ?? [])];
  const b: FilesBackend = {
    insertRow: async () => {
      log.push('insert');
      return fileRow();
    },
    uploadObject: async () => {
      log.push('upload');
      return script.upload ?? true;
    },
    removeObject: async () => {
      log.push('removeObject');
      return true;
    },
    deleteRow: async () => {
      log.push('deleteRow');
      return script.deleteRow ?? true;
    },
    call: async <T,>(name: string) => {
      log.push(name);
      const next = (name === 'finalize_upload' ? finalize : router).shift() ?? { data: {}, error: null };
      return next as CallResult<T>;
    },
    refreshSession: async () => {
      log.push('refresh');
    },
    readStatus: async () => {
      log.push('read');
      return statuses.shift() ?? null;
    },
    sleep: async (ms) => {
      log.push(`sleep ${ms}`);
    },
  };
  return { b, log };
}
const ok = (data: unknown = {}): Scripted => ({ data, error: null });
const fail = (code: string, status?: number): Scripted => ({ data: null, error: { code, status } });
const pdf = new File(['%PDF'], 'notes.pdf', { type: 'application/pdf' });

describe('client file upload chain', () => {
  it.each<[string, Parameters<typeof backend>[0], string[], object]>([
    ['the plain road', { finalize: [ok({ status: 'ready_for_processing' })] }, ['insert', 'upload', 'finalize_upload', 'source_processing_router'], { ok: true, status: 'processing' }],
    ['finalize already past ready: no routing', { finalize: [ok({ status: 'processed' })] }, ['insert', 'upload', 'finalize_upload'], { ok: true, status: 'processed' }],
    [
      'one 401 on finalize is retried after a refresh',
      { finalize: [fail('unauthorized', 401), ok({ status: 'ready_for_processing' })], router: [fail('unauthorized', 401), ok()] },
      ['insert', 'upload', 'finalize_upload', 'refresh', 'finalize_upload', 'source_processing_router', 'refresh', 'source_processing_router'],
      { ok: true },
    ],
    [
      'a second 401 means the session expired',
      { finalize: [fail('unauthorized', 401), fail('unauthorized', 401)] },
      ['insert', 'upload', 'finalize_upload', 'refresh', 'finalize_upload'],
      { ok: false, reason: 'expired' },
    ],
    [
      'a finalize error whose row moved on counts as done',
      { finalize: [fail('boom', 500)], statuses: [{ status: 'ready_for_processing', failure_code: null }] },
      ['insert', 'upload', 'finalize_upload', 'read', 'source_processing_router'],
      { ok: true },
    ],
    [
      'a finalize error on an uploading row is tried once more, 750 ms later',
      { finalize: [fail('boom', 500), fail('client_file_upload_not_finalized', 409)], statuses: [{ status: 'uploading', failure_code: null }, { status: 'uploading', failure_code: null }] },
      ['insert', 'upload', 'finalize_upload', 'read', 'sleep 750', 'finalize_upload', 'read'],
      { ok: false, reason: 'finalize' },
    ],
    [
      'a failed row gives its failure text',
      { finalize: [fail('boom', 500)], statuses: [{ status: 'failed', failure_code: 'invalid_client_file_size' }] },
      ['insert', 'upload', 'finalize_upload', 'read'],
      { ok: false, reason: 'sizeChanged' },
    ],
    [
      'a network failure of finalizing',
      { finalize: [fail('request_failed'), fail('request_failed')], statuses: [null, null] },
      ['insert', 'upload', 'finalize_upload', 'read', 'sleep 750', 'finalize_upload', 'read'],
      { ok: false, reason: 'network' },
    ],
    [
      'an unsupported processor',
      { finalize: [ok({ status: 'ready_for_processing' })], router: [fail('unsupported_client_file_processor', 422)], statuses: [{ status: 'ready_for_processing', failure_code: null }] },
      ['insert', 'upload', 'finalize_upload', 'source_processing_router', 'read'],
      { ok: false, reason: 'unsupportedProcessor' },
    ],
    [
      'a router error while the row already processes counts as done',
      { finalize: [ok({ status: 'ready_for_processing' })], router: [fail('source_processing_route_failed', 500)], statuses: [{ status: 'processing', failure_code: null }] },
      ['insert', 'upload', 'finalize_upload', 'source_processing_router', 'read'],
      { ok: true, status: 'processing' },
    ],
    [
      'a router error on a ready row',
      { finalize: [ok({ status: 'ready_for_processing' })], router: [fail('source_processing_route_failed', 500)], statuses: [{ status: 'ready_for_processing', failure_code: null }] },
      ['insert', 'upload', 'finalize_upload', 'source_processing_router', 'read'],
      { ok: false, reason: 'route' },
    ],
    ['a failed storage upload removes the object and the row', { upload: false }, ['insert', 'upload', 'removeObject', 'deleteRow'], { ok: false, stage: 'connection' }],
  ])('%s', async (_n, script, calls, outcome) => {
    const { b, log } = backend(script);
    const r = await uploadClientFile(b, 'c1', pdf, 'application/pdf');
    expect(log).toEqual(calls);
    expect(r).toMatchObject(outcome);
  });

  it('deletes the row first and the stored object after, or nothing more when the row stays', async () => {
    const a = backend({});
    expect(await deleteServerFile(a.b, fileRow())).toBe(true);
    expect(a.log).toEqual(['deleteRow', 'removeObject']);
    const c = backend({ deleteRow: false });
    expect(await deleteServerFile(c.b, fileRow())).toBe(false);
    expect(c.log).toEqual(['deleteRow']);
  });

  it.each([
    ['client_file_object_not_found', 'notFound'],
    ['stt_provider_error', 'sttOurs'],
    ['stt_empty_transcript', 'sttRetry'],
    ['something_else', 'generic'],
    [null, 'generic'],
  ])('stored failure %s -> %s', (code, reason) => expect(storedFailure(code)).toBe(reason));
});
