// @vitest-environment node
// Feedback attachments: stored names, the limit of ten, and files refused before any upload.
import { describe, expect, it } from 'vitest';
import { MAX_ATTACHMENT_BYTES, addAttachments, attachmentName, attachmentPath, type FileLike } from '@/features/settings';

describe('attachment names', () => {
  it.each([
    ['screen shot.png', 'screen_shot.png'],
    ['Скриншот экрана.png', '_______________.png'],
    ['report_v2-final.pdf', 'report_v2-final.pdf'],
    ['a/../../b.txt', 'a_.._.._b.txt'],
    ['', 'file'],
    [`${'x'.repeat(100)}.mp4`, `${'x'.repeat(76)}.mp4`],
  ])('%j -> %j', (name, want) => {
    expect(attachmentName(name)).toBe(want);
    expect(attachmentName(name).length).toBeLessThanOrEqual(80);
  });

  it('puts the send time and index before the name', () => {
    expect(attachmentPath('u1', 1765000000000, 2, 'my file.pdf')).toBe('u1/1765000000000-2-my_file.pdf');
  });
});

describe('adding attachments', () => {
  const file = (n: number, over: Partial<FileLike> = {}): FileLike => ({ name: `f${n}.png`, size: 1000, type: 'image/png', ...over });

  it('keeps the first ten of twelve and says so', () => {
    const got = addAttachments([], Array.from({ length: 12 }, (_, i) => file(i)));
    expect(got.files.map((f) => f.name)).toEqual(Array.from({ length: 10 }, (_, i) => `f${i}.png`));
    expect(got.tooMany).toBe(true);
  });

  it.each([
    ['exactly 25 MB is taken', { size: MAX_ATTACHMENT_BYTES }, { files: 1, tooLarge: 0, wrongType: 0 }],
    ['one byte more is refused', { size: MAX_ATTACHMENT_BYTES + 1 }, { files: 0, tooLarge: 1, wrongType: 0 }],
    ['a PDF is taken', { type: 'application/pdf' }, { files: 1, tooLarge: 0, wrongType: 0 }],
    ['a QuickTime video is taken', { type: 'video/quicktime' }, { files: 1, tooLarge: 0, wrongType: 0 }],
    ['an archive is refused', { type: 'application/zip' }, { files: 0, tooLarge: 0, wrongType: 1 }],
    ['a file without a type is refused', { type: '' }, { files: 0, tooLarge: 0, wrongType: 1 }],
  ])('%s', (_, over, want) => {
    const got = addAttachments([], [file(1, over)]);
    expect({ files: got.files.length, tooLarge: got.tooLarge, wrongType: got.wrongType }).toEqual(want);
    expect(got.tooMany).toBe(false);
  });
});
