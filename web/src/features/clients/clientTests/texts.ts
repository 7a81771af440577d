// The names a questionnaire shows in the interface language, and the language of a new link.
import { bandsFor, KNOWN_LOCALES, levelIndex, showsLevel, type TestEntry } from './instruments';
import type { TestLinkRow } from './links';

export interface BuiltInTexts {
  titles: Record<string, string>;
  scales: Record<string, string>;
  levels: Record<string, string[]>;
}

const pick = (m: Partial<Record<string, string>> | undefined, locale: string): string | null =>
  m ? m[locale] ?? m.en ?? Object.values(m).find((v): v is string => typeof v === 'string' && v.trim() !== '') ?? null : null;

export function testTitle(test: TestEntry | null, id: string, locale: string, texts: BuiltInTexts, row?: TestLinkRow): string {
  if (test?.remote) return pick(test.remote.title, locale) ?? id.toUpperCase();
  return texts.titles[id] ?? row?.content?.title ?? id.toUpperCase();
}

export function testScale(test: TestEntry | null, id: string, locale: string, texts: BuiltInTexts, row?: TestLinkRow): string {
  if (test?.remote) return pick(test.remote.scale, locale) ?? id.toUpperCase();
  return texts.scales[id] ?? row?.content?.scale ?? id.toUpperCase();
}

export function levelNames(test: TestEntry, locale: string, texts: BuiltInTexts): string[] {
  const count = bandsFor(test, locale).length;
  const remote = test.remote?.levels?.[String(count)];
  const fromRemote = remote?.[locale] ?? null;
  if (fromRemote) return fromRemote;
  const builtIn = texts.levels[test.id];
  if (builtIn && builtIn.length === count) return builtIn;
  return remote?.en ?? [];
}

/** The level label of an answered row, or null when none is shown. */
export function levelLabel(test: TestEntry | null, row: TestLinkRow, locale: string, texts: BuiltInTexts): string | null {
  if (!test) return row.content?.bandLabel ?? null;
  if (!showsLevel(test, row.locale || locale)) return test.kind === 'subscales' ? null : row.content?.bandLabel ?? null;
  const names = levelNames(test, row.locale || locale, texts);
  const i = levelIndex(bandsFor(test, row.locale || locale), row.score ?? 0, row.band);
  return names[i] ?? row.content?.bandLabel ?? null;
}

const LANGUAGE_NAMES: Record<string, string[]> = {
  en: ['en', 'english', 'английский', 'inglés', 'inglês', 'anglais', 'englisch', 'англійська'],
  ru: ['ru', 'russian', 'русский', 'ruso', 'russo', 'russe', 'russisch', 'російська'],
  es: ['es', 'spanish', 'испанский', 'español', 'espanhol', 'espagnol', 'spanisch', 'іспанська'],
  pt: ['pt', 'portuguese', 'португальский', 'portugués', 'português', 'portugais', 'portugiesisch', 'португальська'],
  fr: ['fr', 'french', 'французский', 'francés', 'francês', 'français', 'französisch', 'французька'],
  de: ['de', 'german', 'немецкий', 'alemán', 'alemão', 'allemand', 'deutsch', 'німецька'],
  uk: ['uk', 'ukrainian', 'украинский', 'ucraniano', 'ukrainien', 'ukrainisch', 'українська'],
};

/** The therapist's languages as interface codes, in their order. */
export function therapistLocales(languages: unknown): string[] {
  const list = Array.isArray(languages) ? languages : typeof languages === 'string' ? languages.split(',') : [];
  const out: string[] = [];
  for (const raw of list) {
    if (typeof raw !== 'string') continue;
    const v = raw.trim().toLowerCase();
    const code = KNOWN_LOCALES.find((c) => LANGUAGE_NAMES[c].includes(v) || v.startsWith(`${c}-`));
    if (code && !out.includes(code)) out.push(code);
  }
  return out;
}

/** The link languages offered for a test: the interface language first, then the therapist's. */
export function offeredLocales(test: TestEntry, uiLocale: string, languages: unknown): string[] {
  const wanted = [uiLocale, ...therapistLocales(languages).filter((l) => l !== uiLocale)];
  const offered = wanted.filter((l) => test.locales.includes(l));
  if (offered.length) return offered;
  return [test.locales.includes(uiLocale) ? uiLocale : test.locales[0]];
}
