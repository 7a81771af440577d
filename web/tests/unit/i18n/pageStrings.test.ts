import { afterEach, describe, expect, it, vi } from 'vitest';
import { namespacesFor } from '@/i18n/pageNamespaces';
import { typeset } from '@/i18n/typography';
import { tray as deTray } from '@/i18n/locales/de/tray';
import { tray as enTray } from '@/i18n/locales/en/tray';
import { de } from '@/i18n/locales/de';

/** The dictionary module as a page finds it at start: nothing loaded yet. */
async function freshDictionaries() {
  vi.resetModules();
  return import('@/i18n');
}

afterEach(() => window.history.replaceState(null, '', '/'));

describe('namespaces per page', () => {
  it.each([
    ['/tray/', 'tray', true],
    ['/tray', 'meetingOverlay', true],
    ['/widget/', 'tray', true],
    ['/widget-lite/', 'recordingBackground', true],
    ['/privacy-reminder-toast/', 'privacyReminder', true],
    ['/privacy-reminder-toast/', 'tray', false],
    ['/widget/', 'clientPage', false],
  ] as const)('%s needs %s: %s', (path, ns, needed) => {
    expect(namespacesFor(path)?.includes(ns)).toBe(needed);
  });

  it.each(['/', '/sessions/[id]/', '/clients/[id]', '/create/', '/vaxo-chat/'])('%s takes whole dictionaries', (path) => {
    expect(namespacesFor(path)).toBeNull();
  });
});

describe('loading what a page needs', () => {
  it('a small window loads only its namespaces, in English and the chosen locale', async () => {
    window.history.replaceState(null, '', '/tray/');
    const i18n = await freshDictionaries();
    expect(i18n.hasStrings('en')).toBe(false);
    await Promise.all([i18n.loadNamespaces('en'), i18n.loadNamespaces('de')]);
    expect(i18n.hasStrings('de')).toBe(true);
    expect(i18n.hasStrings('de', null)).toBe(false);
    expect(i18n.hasStrings('de', ['clientPage'])).toBe(false);
    expect(i18n.getStrings('de').tray.open).toBe(typeset(deTray).open);
    // A locale not loaded yet shows the page's English.
    expect(i18n.getStrings('ru').tray.open).toBe(typeset(enTray).open);
  });

  it('names a namespace the page did not load instead of failing later', async () => {
    window.history.replaceState(null, '', '/privacy-reminder-toast/');
    const i18n = await freshDictionaries();
    await i18n.loadNamespaces('en');
    expect(i18n.getStrings('en').privacyReminder).toBeTruthy();
    expect(() => i18n.getStrings('en').tray).toThrow(/"tray" \(en\) is not loaded/);
  });

  it('a page without a list loads whole dictionaries; a whole load follows a partial one', async () => {
    window.history.replaceState(null, '', '/tray/');
    const i18n = await freshDictionaries();
    await i18n.loadNamespaces('de');
    window.history.replaceState(null, '', '/');
    expect(i18n.hasStrings('de')).toBe(false);
    await i18n.loadNamespaces('de');
    expect(i18n.hasStrings('de')).toBe(true);
    // Compared as data: the loaded copy's functions are other instances of the same ones.
    const data = (v: unknown) => JSON.parse(JSON.stringify(v)) as unknown;
    expect(data(await i18n.loadStrings('de'))).toEqual(data(de));
    expect(data(i18n.getStrings('de').clientPage)).toEqual(data(typeset(de.clientPage)));
  });

  it('a failed load is tried again', async () => {
    window.history.replaceState(null, '', '/tray/');
    const i18n = await freshDictionaries();
    // An unknown locale code has no files: the load fails and leaves nothing behind.
    const bogus = 'xx' as never;
    await expect(i18n.loadNamespaces(bogus)).rejects.toBeTruthy();
    await expect(i18n.loadNamespaces(bogus)).rejects.toBeTruthy();
    expect(i18n.hasStrings(bogus)).toBe(false);
  });
});
