import { describe, expect, it } from 'vitest';
import { localRowFor, prepareAudio, type AudioConverter } from '@/features/clients/files/localRows';
import { AUDIO_LIMIT } from '@/features/clients/files/limits';
import { isFileDrag } from '@/features/clients/files/dropping';
import { chipAction } from '@/features/clients/lib/contactLinks';

/** A file that reports a size without holding the bytes. */
function sized(name: string, type: string, size: number): File {
  const f = new File(['x'], name, { type });
  Object.defineProperty(f, 'size', { value: size });
  return f;
}

describe('new local rows', () => {
  it.each([
    ['notes.pdf', 'application/pdf', 30 * 1024 * 1024, 'uploading_file'],
    ['photo.png', 'image/png', 30 * 1024 * 1024, 'too_large'],
    ['call.wav', 'audio/wav', 10_000, 'compressing'],
    ['call.wav', 'audio/wav', AUDIO_LIMIT + 1, 'too_large'],
    ['clip.mov', 'video/quicktime', AUDIO_LIMIT * 3, 'too_large'],
    ['clip.mov', 'video/quicktime', 10_000, 'compressing'],
    ['archive.zip', 'application/zip', 10, 'rejected_type'],
  ])('%s (%s, %d bytes) -> %s', (name, type, size, status) => {
    expect(localRowFor(sized(name, type, size)).status).toBe(status);
  });

  it('names rows "local-file-…" and trims names', () => {
    const r = localRowFor(new File(['x'], '  a.pdf  ', { type: 'application/pdf' }));
    expect(r.id).toMatch(/^local-file-/);
    expect(r.originalName).toBe('a.pdf');
  });

  const failing: AudioConverter = async () => null;
  const converting: AudioConverter = async () => ({ file: new File(['small'], 'a.m4a'), mime: 'audio/mp4' });
  it.each([
    ['a plain audio file goes as it is when conversion fails', 'call.wav', 'audio/wav', failing, 'pending_audio', 'audio/wav'],
    ['a video whose audio cannot be extracted', 'clip.mov', 'video/quicktime', failing, 'compress_failed', 'video/quicktime'],
    ['a converted video', 'clip.mov', 'video/quicktime', converting, 'pending_audio', 'audio/mp4'],
  ])('%s', async (_n, name, type, convert, status, mime) => {
    const out = await prepareAudio(localRowFor(new File(['x'], name, { type })), convert);
    expect(out.status).toBe(status);
    expect(out.mime).toBe(mime);
  });
});

describe('file drags', () => {
  const dt = (types: string[], files = 0, kinds: string[] = []) =>
    ({ types, files: { length: files }, items: kinds.map((kind) => ({ kind })) }) as unknown as DataTransfer;
  it.each([
    [dt(['Files']), true],
    [dt([' public.file-url ']), true],
    [dt(['application/x-moz-file']), true],
    [dt(['text/plain'], 0, ['file']), true],
    [dt(['text/plain']), false],
    [null, false],
  ])('%#', (d, yes) => expect(isFileDrag(d)).toBe(yes));
});

describe('contact chips', () => {
  const c = (type: string, value: string) => ({ id: 'x', isPrimary: false, label: null, sortOrder: 0, type, value });
  it.each([
    [c('phone', '+1 415 555 0123'), { kind: 'dial', url: 'tel:+14155550123', number: '+14155550123' }],
    [c('phone', '555-0123; rm -rf'), { kind: 'none' }],
    [c('whatsapp', '+34 600 111 222'), { kind: 'open', url: 'https://wa.me/34600111222' }],
    [c('telegram', '@velna_k'), { kind: 'open', url: 'https://t.me/velna_k' }],
    [c('telegram', 'javascript:alert(1)'), { kind: 'none' }],
    [c('email', 'a@b.c'), { kind: 'none' }],
  ])('%j', (contact, action) => expect(chipAction(contact)).toEqual(action));
});
