// The help centre form: limits on attachments are enforced on the page, before anything is uploaded.
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { getStrings } from '@/i18n';
import { SettingsView } from '@/features/settings';
import { viewProps } from './viewProps';

const strings = getStrings('en');
const H = strings.settingsPage.help;
const plain = (s: string | null | undefined) => (s ?? '').replace(/[\s\u2060]+/g, ' ');
// The form must not reach the service while files are only being chosen.
const client = new Proxy({}, { get: () => { throw new Error('the service was called'); } }) as SupabaseClient;

function file(name: string, size: number, type = 'image/png'): File {
  const f = new File(['x'], name, { type });
  Object.defineProperty(f, 'size', { value: size });
  return f;
}

function choose(files: File[]) {
  const input = screen.getByTestId('feedback-files');
  Object.defineProperty(input, 'files', { value: files, configurable: true });
  fireEvent.change(input);
}

afterEach(cleanup);

describe('help centre form', () => {
  const show = () => render(<SettingsView {...viewProps(client, { section: 'helpCenter' })} />);

  it.each([
    ['twelve files keep the first ten', Array.from({ length: 12 }, (_, i) => file(`shot-${i}.png`, 1000)), 10, H.tooMany],
    ['a file over 25 MB is refused', [file('small.png', 1000), file('huge.mp4', 25 * 1024 * 1024 + 1, 'video/mp4')], 1, H.tooLarge],
    ['a file of 25 MB exactly is taken', [file('edge.pdf', 25 * 1024 * 1024, 'application/pdf')], 1, null],
    ['an archive is refused', [file('logs.zip', 1000, 'application/zip')], 0, H.wrongType],
  ])('%s', (_what, files, kept, message) => {
    show();
    choose(files);
    expect(screen.queryAllByRole('button', { name: /^Remove / })).toHaveLength(kept);
    const status = screen.queryByTestId('feedback-status');
    expect(status ? plain(status.textContent) : null).toBe(message === null ? null : plain(message));
  });

  it('send stays off while the message is blank; switching the form clears the status line', () => {
    show();
    choose([file('logs.zip', 1000, 'application/zip')]);
    expect(screen.getByTestId('feedback-send').hasAttribute('disabled')).toBe(true);
    fireEvent.change(screen.getByTestId('feedback-message'), { target: { value: '   ' } });
    expect(screen.getByTestId('feedback-send').hasAttribute('disabled')).toBe(true);
    fireEvent.change(screen.getByTestId('feedback-message'), { target: { value: 'It froze' } });
    expect(screen.getByTestId('feedback-send').hasAttribute('disabled')).toBe(false);
    fireEvent.mouseDown(screen.getByRole('tab', { name: H.tabIdea }));
    expect(screen.queryByTestId('feedback-status')).toBeNull();
    expect(plain(screen.getByTestId('feedback-send').textContent)).toBe(plain(H.sendIdea));
  });
});
