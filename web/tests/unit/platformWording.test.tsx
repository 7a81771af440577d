// What a Linux user reads: no text names another platform's app, except the about dialog's
// titles, which are chosen only on their own platform.
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { LOCALES, getStrings, rawDictionaries } from '@/i18n';
import { AboutDialog } from '@/features/about/AboutDialog';
import { fakeDesktop, noDesktop } from './helpers';

// The need-app dialog of the hand-off speaks to a browser by the browser's own platform.
const ONLY_ON_THEIR_PLATFORM = new Set([
  'aboutDialog.title',
  'aboutDialog.titleMac',
  'recordingHandoff.needAppMacBody',
  'recordingHandoff.needAppWindowsBody',
  'recordingHandoff.needAppOtherBody',
  'recordingHandoff.downloadMacTitle',
  // The dock shows the Mac shortcut only where isMac() holds.
  'vaxo.dock.shortcutMac',
]);
const OTHER_PLATFORM = /Windows|macOS|\bMac\b|Finder|Explorer|⌘/;

function texts(value: unknown, path: string, out: Array<[string, string]>): void {
  if (typeof value === 'string') {
    out.push([path, value]);
  } else if (typeof value === 'function') {
    try {
      out.push([path, String((value as (...a: unknown[]) => unknown)('1', '2', '3'))]);
    } catch {
      /* a text builder that needs other arguments names no platform by itself */
    }
  } else if (value && typeof value === 'object') {
    for (const [k, v] of Object.entries(value)) texts(v, path ? `${path}.${k}` : k, out);
  }
}

afterEach(() => {
  cleanup();
  noDesktop();
});

describe('platform wording', () => {
  it.each(LOCALES)('%s: no text a Linux user reads names another platform', async (locale) => {
    const all: Array<[string, string]> = [];
    texts((await rawDictionaries())[locale], '', all);
    const named = all.filter(([path, text]) => OTHER_PLATFORM.test(text) && !ONLY_ON_THEIR_PLATFORM.has(path));
    expect(named).toEqual([]);
  });

  it.each([
    ['linux', 'Vantor (Linux)'],
    ['windows', 'Vantor (Windows)'],
    ['macos', 'Vantor (macOS)'],
  ])('the about dialog on %s is titled %s', async (platform, title) => {
    const { control } = fakeDesktop();
    control.patchState({ platform });
    render(<AboutDialog strings={getStrings('en')} onClose={() => undefined} />);
    expect((await screen.findByRole('heading', { name: title })).textContent).toBe(title);
  });

  it('the about dialog names no platform before the program has said which it is', async () => {
    const { control } = fakeDesktop();
    control.patchState({ platform: 'linux' });
    render(<AboutDialog strings={getStrings('en')} onClose={() => undefined} />);
    expect(screen.getByRole('heading').textContent).toBe('Vantor');
    await screen.findByRole('heading', { name: 'Vantor (Linux)' });
  });
});
