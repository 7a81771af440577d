// Locale list, dictionaries and the text helpers every component uses.
// Dictionaries are one file per namespace per locale, loaded on demand: a page asks for the
// namespaces it uses (see pageNamespaces.ts), in English before its markup hydrates and in the
// chosen locale ahead of the first render (see preloadStoredLocale); the main pages take whole ones.
import type { Strings } from './locales/en';
import { typeset } from './typography';
import type { PluralCategory, PluralForms } from './types';
import { readLocal } from '@/lib/storage';
import { namespacesFor, type Namespace } from './pageNamespaces';

export type { Strings } from './locales/en';
export type { PluralForms } from './types';
export type { Namespace } from './pageNamespaces';
export { namespacesFor } from './pageNamespaces';

export const LOCALES = ['en', 'ru', 'es', 'pt', 'fr', 'de', 'uk'] as const;
export type Locale = (typeof LOCALES)[number];

export const LOCALE_KEY = 'vantor:locale';
export const LOCALE_CHANGED_EVENT = 'vantor:locale-changed';

/** The namespaces a page needs; null stands for every one. */
type Need = readonly Namespace[] | null;

// One chunk per namespace file and one per locale's whole dictionary.
const importNamespace = (code: Locale, ns: Namespace) =>
  import(`./locales/${code}/${ns}`).then((m: Record<string, unknown>) => ({ [ns]: m[ns] }) as Partial<Strings>);
const importWhole = (code: Locale) =>
  import(`./locales/${code}/index`).then((m: Record<string, unknown>) => m[code] as Strings);

/** Loaded namespaces per locale, and the locales loaded whole. */
const sources = new Map<Locale, Partial<Strings>>();
const whole = new Set<Locale>();
const pending = new Map<string, Promise<void>>();
const built = new Map<Locale, { from: Partial<Strings>; strings: Strings }>();

export function isSupportedLocale(code: unknown): code is Locale {
  return typeof code === 'string' && (LOCALES as readonly string[]).includes(code);
}

/** The namespaces of the page this script runs in; every one outside a browser. */
export function pageNamespaces(): Need {
  return typeof window === 'undefined' ? null : namespacesFor(window.location.pathname);
}

function missing(code: Locale, need: Need): Namespace[] | null {
  if (whole.has(code)) return [];
  if (need === null) return null;
  const have = sources.get(code);
  return need.filter((ns) => !have || !(ns in have));
}

/** Whether the locale's namespaces a page needs (by default this page) are all loaded. */
export function hasStrings(code: Locale, need: Need = pageNamespaces()): boolean {
  const gap = missing(code, need);
  return gap !== null && gap.length === 0;
}

function adopt(code: Locale, part: Partial<Strings>): void {
  sources.set(code, { ...sources.get(code), ...part });
}

/** Loads what a page needs of a locale once; a failed load may be tried again later. */
export function loadNamespaces(code: Locale, need: Need = pageNamespaces()): Promise<void> {
  const gap = missing(code, need);
  if (gap !== null && gap.length === 0) return Promise.resolve();
  const key = `${code}:${gap === null ? '*' : gap.join(',')}`;
  let p = pending.get(key);
  if (!p) {
    const work =
      gap === null
        ? importWhole(code).then((dict) => {
            adopt(code, dict);
            whole.add(code);
          })
        : Promise.all(gap.map((ns) => importNamespace(code, ns))).then((parts) => parts.forEach((part) => adopt(code, part)));
    p = work.finally(() => pending.delete(key));
    pending.set(key, p);
  }
  return p;
}

/** A locale's whole dictionary, loaded once. */
export async function loadStrings(code: Locale): Promise<Strings> {
  await loadNamespaces(code, null);
  return sources.get(code) as Strings;
}

/** Starts loading this page's English and stored choice's dictionaries before the page first renders. */
export function preloadStoredLocale(): void {
  const stored = readStoredLocale();
  for (const code of new Set<Locale>(['en', stored ?? 'en'])) loadNamespaces(code).catch(() => undefined);
}

/** Every locale's untypeset dictionary, for the parity check. */
export async function rawDictionaries(): Promise<Record<Locale, Strings>> {
  const all = await Promise.all(LOCALES.map((code) => loadStrings(code)));
  return Object.fromEntries(LOCALES.map((code, i) => [code, all[i]])) as Record<Locale, Strings>;
}

/** A namespace the page did not load is a fault in the page's list: name it instead of failing later. */
function guarded(strings: Strings, code: Locale): Strings {
  return new Proxy(strings, {
    get(target, key, receiver) {
      if (typeof key === 'string' && !(key in target) && key !== 'then' && key !== 'toJSON' && key !== '$$typeof') {
        throw new Error(`dictionary namespace "${key}" (${code}) is not loaded on this page`);
      }
      return Reflect.get(target, key, receiver);
    },
  });
}

/** The typeset dictionary of a loaded locale; English until the locale's own has arrived. */
export function getStrings(code: Locale): Strings {
  const key = hasStrings(code) ? code : 'en';
  const from = sources.get(key) ?? {};
  let entry = built.get(key);
  if (!entry || entry.from !== from) {
    const strings = typeset(from) as Strings;
    entry = { from, strings: whole.has(key) ? strings : guarded(strings, key) };
    built.set(key, entry);
  }
  return entry.strings;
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
