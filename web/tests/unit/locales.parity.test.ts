// @vitest-environment node
import { readdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { checkLocaleParity } from '@/i18n/parity';
import { rawDictionaries, LOCALES, type Locale, type Strings } from '@/i18n';
import { en } from '@/i18n/locales/en';

const localesDir = fileURLToPath(new URL('../../src/i18n/locales/', import.meta.url));
// The namespaces are en's; every other locale follows them.
const NAMESPACES = Object.keys(en);
let all: Record<Locale, Strings>;

beforeAll(async () => {
  all = await rawDictionaries();
});

describe('locale parity', () => {
  it("every locale has en's namespaces, in order, one file each", () => {
    expect(NAMESPACES.length).toBeGreaterThan(40);
    for (const loc of LOCALES) {
      expect(Object.keys(all[loc])).toEqual(NAMESPACES);
      const files = readdirSync(`${localesDir}${loc}`).filter((f) => f !== 'index.ts');
      expect(files.map((f) => f.replace(/\.ts$/, '')).sort()).toEqual([...NAMESPACES].sort());
    }
  });

  it('every locale has the same keys, placeholders and plural forms as en', () => {
    expect(checkLocaleParity(all)).toEqual([]);
  });

  it('finds a missing key, a lost placeholder and a missing plural form', () => {
    const broken: Record<Locale, Strings> = { ...all, de: { ...all.de } };
    broken.de = {
      ...broken.de,
      setup: { ...broken.de.setup, title: undefined as never },
      updater: { ...broken.de.updater, readyToast: () => 'Bereit.' },
    };
    broken.ru = {
      ...all.ru,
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
