// Locale list, dictionaries and the text helpers every component uses.
// English is part of every page and stands in while another locale's dictionary loads; the others
// arrive as chunks of their own, the stored choice's ahead of the first render (see preloadStoredLocale).
import { en, type Strings } from './locales/en';
import { typeset } from './typography';
import type { PluralCategory, PluralForms } from './types';
import { readLocal } from '@/lib/storage';

export type { Strings } from './locales/en';
export type { PluralForms } from './types';

export const LOCALES = ['en', 'ru', 'es', 'pt', 'fr', 'de', 'uk'] as const;
export type Locale = (typeof LOCALES)[number];

export const LOCALE_KEY = 'vantor:locale';
export const LOCALE_CHANGED_EVENT = 'vantor:locale-changed';

const LOADERS: Record<Locale, () => Promise<Strings>> = {
  en: async () => en,
  ru: () => import('./locales/ru').then((m) => m.ru),
  es: () => import('./locales/es').then((m) => m.es),
  pt: () => import('./locales/pt').then((m) => m.pt),
  fr: () => import('./locales/fr').then((m) => m.fr),
  de: () => import('./locales/de').then((m) => m.de),
  uk: () => import('./locales/uk').then((m) => m.uk),
};

const sources = new Map<Locale, Strings>([['en', en]]);
const pending = new Map<Locale, Promise<Strings>>();
const built = new Map<Locale, Strings>();

export function isSupportedLocale(code: unknown): code is Locale {
  return typeof code === 'string' && (LOCALES as readonly string[]).includes(code);
}

/** Whether getStrings already answers with this locale's own dictionary. */
export function hasStrings(code: Locale): boolean {
  return sources.has(code);
}

/** Loads a locale's dictionary once; a failed load may be tried again later. */
export function loadStrings(code: Locale): Promise<Strings> {
  const ready = sources.get(code);
  if (ready) return Promise.resolve(ready);
  let p = pending.get(code);
  if (!p) {
    p = LOADERS[code]().then(
      (dict) => {
        sources.set(code, dict);
        pending.delete(code);
        return dict;
      },
      (err: unknown) => {
        pending.delete(code);
        throw err;
      },
    );
    pending.set(code, p);
  }
  return p;
}

/** Starts loading the stored choice's dictionary before the page first renders. */
export function preloadStoredLocale(): void {
  const stored = readStoredLocale();
  if (stored) loadStrings(stored).catch(() => undefined);
}

/** Every locale's untypeset dictionary, for the parity check. */
export async function rawDictionaries(): Promise<Record<Locale, Strings>> {
  const all = await Promise.all(LOCALES.map((code) => loadStrings(code)));
  return Object.fromEntries(LOCALES.map((code, i) => [code, all[i]])) as Record<Locale, Strings>;
}

/** The typeset dictionary of a loaded locale; English until the locale's own has arrived. */
export function getStrings(code: Locale): Strings {
  const key = sources.has(code) ? code : 'en';
  let s = built.get(key);
  if (!s) {
    s = typeset(sources.get(key) as Strings);
    built.set(key, s);
  }
  return s;
}

export function normalizeLocale(tag: string | null | undefined): Locale {
  const t = (tag ?? '').toLowerCase();
  for (const code of ['ru', 'es', 'pt', 'fr', 'de', 'uk'] as const) {
    if (t.startsWith(code)) return code;
  }
  return 'en';
}

export function localeFromLanguages(list: readonly string[] | null | undefined): Locale {
  if (!list || list.length === 0) return 'en';
  return normalizeLocale(list[0]);
}

/** The stored explicit choice, or null when there is none (or it is not one of the seven). */
export function readStoredLocale(): Locale | null {
  const v = readLocal(LOCALE_KEY);
  return isSupportedLocale(v) ? v : null;
}

/** For code outside components: the stored choice or English. */
export function backgroundLocale(): Locale {
  return readStoredLocale() ?? 'en';
}

export function formatTemplate(text: string, values: Record<string, unknown>): string {
  return text.replace(/\{(\w+)\}/g, (whole, name: string) =>
    Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole,
  );
}

export function formatPlural(locale: Locale | string, count: number, forms: PluralForms): string {
  let category: PluralCategory = 'other';
  try {
    category = new Intl.PluralRules(locale).select(count) as PluralCategory;
  } catch {
    category = 'other';
  }
  const form = forms[category] ?? forms.other;
  return form.replace(/\{count\}/g, String(count));
}

export function formatSignedDelta(locale: Locale | string, value: number): string {
  const rounded = Math.round(value * 10) / 10;
  if (rounded === 0) return '0';
  const text = new Intl.NumberFormat(locale, { maximumFractionDigits: 1 }).format(Math.abs(rounded));
  return (rounded > 0 ? '+' : '\u2212') + text;
}

/** Russian-like interfaces get the example client's Russian name. */
export function isRussianLike(locale: string): boolean {
  const lang = locale.toLowerCase().split(/[-_]/)[0];
  return lang === 'ru' || lang === 'uk';
}
