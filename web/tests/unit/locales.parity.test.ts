import { describe, expect, it } from 'vitest';
import { checkLocaleParity } from '@/i18n/parity';
import { rawDictionaries, LOCALES } from '@/i18n';
import { en } from '@/i18n/locales/en';

const NAMESPACES = [
  'locale', 'methodologyNames', 'connectivityOffline', 'siteClaim', 'sessionCard', 'language', 'brand', 'meta',
  'setup', 'loading', 'updater', 'whatsNew', 'auth', 'accountLoadError', 'onboarding', 'errors', 'callback', 'main',
  'clientPage', 'clientTests', 'clientFeedback', 'clientNotes', 'sessionPage', 'quickStart', 'reflect', 'exportDoc',
  'insights', 'vaxo', 'site', 'siteAnnounce', 'sectionToggles', 'siteDraft', 'importHistory', 'aboutDialog',
  'meetingOverlay', 'privacyReminder', 'tray', 'webRecording', 'iosNotifications', 'iosRecording',
  'recordingHandoff', 'activeSession', 'recordingBackground', 'schedule', 'options',
];

describe('locale parity', () => {
  it('every locale has the 45 namespaces in order', () => {
    expect(NAMESPACES).toHaveLength(45);
    for (const loc of LOCALES) expect(Object.keys(rawDictionaries()[loc])).toEqual(NAMESPACES);
  });

  it('every locale has the same keys, placeholders and plural forms as en', () => {
    expect(checkLocaleParity(rawDictionaries())).toEqual([]);
  });

  it('finds a missing key, a lost placeholder and a missing plural form', () => {
    const broken = { ...rawDictionaries(), de: { ...rawDictionaries().de } } as ReturnType<typeof rawDictionaries>;
    broken.de = {
      ...broken.de,
      setup: { ...broken.de.setup, title: undefined as never },
      updater: { ...broken.de.updater, readyToast: () => 'Bereit.' },
    };
    broken.ru = {
      ...rawDictionaries().ru,
      clientTests: { claimedToast: { one: '{count} клиент', other: '{count} клиента' } },
    };
    const problems = checkLocaleParity(broken);
    expect(problems.some((p) => p.startsWith('de:') && p.includes('setup.title'))).toBe(true);
    expect(problems.some((p) => p.startsWith('de:') && p.includes('updater.readyToast'))).toBe(true);
    expect(problems).toContain('ru: clientTests.claimedToast lacks plural form "few"');
  });

  it('names the languages in en-US as given', () => {
    expect(en.language.shortOptions).toEqual({ en: 'Eng', ru: 'Rus', es: 'Esp', pt: 'Por', fr: 'Fre', de: 'Ger', uk: 'Ukr' });
  });
});
