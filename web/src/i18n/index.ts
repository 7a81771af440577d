// Locale list, dictionaries and the text helpers every component uses.
import { en, type Strings } from './locales/en';
import { ru } from './locales/ru';
import { es } from './locales/es';
import { pt } from './locales/pt';
import { fr } from './locales/fr';
import { de } from './locales/de';
import { uk } from './locales/uk';
import { typeset } from './typography';
import type { PluralCategory, PluralForms } from './types';
import { readLocal } from '@/lib/storage';

export type { Strings } from './locales/en';
export type { PluralForms } from './types';

export const LOCALES = ['en', 'ru', 'es', 'pt', 'fr', 'de', 'uk'] as const;
export type Locale = (typeof LOCALES)[number];

export const LOCALE_KEY = 'vantor:locale';
export const LOCALE_CHANGED_EVENT = 'vantor:locale-changed';

const SOURCES: Record<Locale, Strings> = { en, ru, es, pt, fr, de, uk };
const built = new Map<Locale, Strings>();

export function isSupportedLocale(code: unknown): code is Locale {
  return typeof code === 'string' && (LOCALES as readonly string[]).includes(code);
}

/** Untypeset dictionaries, for the parity check. */
export function rawDictionaries(): Record<Locale, Strings> {
  return SOURCES;
}

export function getStrings(code: Locale): Strings {
  let s = built.get(code);
  if (!s) {
    s = typeset(SOURCES[code]);
    built.set(code, s);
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
