// @vitest-environment node
// Feedback: attachments go first, one by one; the first failure stops before the message is sent.
import { describe, expect, it } from 'vitest';
import { helpPath, sendFeedback, type FeedbackDeps } from '@/features/settings/api/feedback';

const file = (name: string) => ({ name, size: 10, type: 'image/png' }) as File;

function deps(failAt: number | null, submitOk = true) {
  const uploaded: string[] = [];
  const submitted: Array<Record<string, unknown>> = [];
  const d: FeedbackDeps = {
    async upload(path) {
      if (uploaded.length === failAt) return false;
      uploaded.push(path);
      return true;
    },
    async submit(body) {
      submitted.push(body);
      return submitOk;
    },
  };
  return { d, uploaded, submitted };
}

const base = { userId: 'u1', kind: 'bug' as const, message: '  It froze.  ', locale: 'uk', sentAtMs: 1700000000000 };

describe('sendFeedback', () => {
  it('uploads each file under its own path, then sends the trimmed message with the paths', async () => {
    const { d, uploaded, submitted } = deps(null);
    expect(await sendFeedback(d, { ...base, files: [file('a b.png'), file('звіт.pdf')] })).toBe('sent');
    expect(uploaded).toEqual(['u1/1700000000000-0-a_b.png', 'u1/1700000000000-1-____.pdf']);
    expect(submitted).toEqual([{ type: 'bug', message: 'It froze.', locale: 'uk', attachment_paths: uploaded, origin: 'help_center' }]);
  });

  it.each([
    ['the second upload fails', 1, true, 'u1', 'It froze.', 'upload_failed', 1, 0],
    ['the message is refused', null, false, 'u1', 'It froze.', 'send_failed', 2, 1],
    ['nobody is signed in with files', null, true, null, 'It froze.', 'upload_failed', 0, 0],
    ['the message is blank', null, true, 'u1', '   ', 'empty_message', 0, 0],
  ] as const)('when %s', async (_what, failAt, submitOk, userId, message, want, uploads, submits) => {
    const { d, uploaded, submitted } = deps(failAt, submitOk);
    expect(await sendFeedback(d, { ...base, files: [file('a.png'), file('b.png')], userId, message })).toBe(want);
    expect(uploaded.length).toBe(uploads);
    expect(submitted.length).toBe(submits);
  });
});

describe('helpPath', () => {
  it.each([
    ['pt-BR', '/pt-BR'],
    ['pt', '/pt'],
    ['uk', '/uk'],
    ['de-AT', '/de'],
    ['en', '/'],
    ['it', '/'],
  ])('%s → %s', (locale, path) => expect(helpPath(locale)).toBe(path));
});
