// The creation wizard's answer handling between screens: new sets, links, prefilled answers,
// identity, place and languages.
import type { Format, Service } from './document';
import { normaliseContent } from './document';
import type { WizardAnswers } from './draft';

export const STEP_COUNT = 7;
export const MAX_LINKS = 8;
export const START_LINK_FIELDS = 3;
export const LINK_MAX = 300;
export const NAME_MAX = 80;
export const READING_TICK_MS = 3_000;
export const BUILDING_TICK_MS = 350;
export const OPEN_DELAY_MS = 350;
export const DEFAULT_LENGTH = '50';

export const service = (title: string, formats: Format[] = ['online']): Service => ({
  title,
  formats,
  dur: DEFAULT_LENGTH,
  price: '',
  pkgN: '',
  pkgOff: '',
  hidden: false,
});

/** A fresh answer set: one service, the first template, online, 50 minutes. */
export function newAnswers(firstTemplate: string, languages: string, currency: string): WizardAnswers {
  return {
    version: 1,
    name: '',
    username: '',
    usernameTouched: false,
    formats: [],
    city: '',
    address: '',
    languagesText: languages,
    yearsBucket: null,
    methodSlugs: [],
    values: { ...normaliseContent({ currency }), services: [service(firstTemplate)] },
  };
}

/** The links typed into the fields, split at spaces and commas, at most eight. */
export const splitLinks = (fields: readonly string[]) =>
  fields
    .flatMap((f) => f.split(/[\s,]+/))
    .filter(Boolean)
    .slice(0, MAX_LINKS);

/**
 * Answers read from the links: empty languages become the UI language, no services one default,
 * and an address not typed by hand follows the read name.
 */
export function fromPrefill(a: WizardAnswers, uiLanguage: string, firstTemplate: string, slug: (s: string) => string): WizardAnswers {
  return {
    ...a,
    username: a.usernameTouched ? a.username : slug(a.name),
    languagesText: a.languagesText.trim() === '' ? uiLanguage : a.languagesText,
    values: a.values.services.length > 0 ? a.values : { ...a.values, services: [service(firstTemplate)] },
  };
}

/** A new name; the address follows it until it was typed by hand. */
export function withName(a: WizardAnswers, name: string, slug: (s: string) => string): WizardAnswers {
  const next = name.slice(0, NAME_MAX);
  return { ...a, name: next, username: a.usernameTouched ? a.username : slug(next) };
}

/** Leaving the place step: the chosen formats go into the first service. */
export function leavePlace(a: WizardAnswers): WizardAnswers {
  if (a.values.services.length === 0) return a;
  const formats: Format[] = a.formats.length > 0 ? [...a.formats] : ['online'];
  const [first, ...rest] = a.values.services;
  return { ...a, values: { ...a.values, services: [{ ...first, formats }, ...rest] } };
}

/** The first eight language names not yet in the text (case-insensitive). */
export function languageChips(text: string, names: readonly string[]): string[] {
  const have = new Set(
    text
      .split(',')
      .map((s) => s.trim().toLowerCase())
      .filter(Boolean),
  );
  return names.filter((n) => !have.has(n.toLowerCase())).slice(0, 8);
}

/** Adds a language to the comma-separated text. */
export const addLanguage = (text: string, name: string) => (text.trim() === '' ? name : `${text.trim().replace(/,\s*$/, '')}, ${name}`);

export interface LocaleDefaults {
  language: string;
  currency: string;
  templates: readonly string[];
}

/**
 * The UI language changed before any answers were loaded: the language default, a currency that was
 * the old language's default, and template service names follow the new language.
 */
export function retranslate(a: WizardAnswers, from: LocaleDefaults, to: LocaleDefaults): WizardAnswers {
  const services = a.values.services.map((s) => {
    const i = from.templates.indexOf(s.title);
    return i >= 0 && to.templates[i] !== undefined ? { ...s, title: to.templates[i] } : s;
  });
  return {
    ...a,
    languagesText: a.languagesText === from.language ? to.language : a.languagesText,
    values: { ...a.values, currency: a.values.currency === from.currency ? to.currency : a.values.currency, services },
  };
}


export interface AboutTexts {
  aboutMethods: (methods: string) => string;
  aboutPlain: string;
  aboutBothIn: (city: string) => string;
  aboutBoth: string;
  aboutInPersonIn: (city: string) => string;
  aboutInPerson: string;
  aboutOnline: string;
}

/** The "About me" sentence made from the method names, the city and where sessions happen. */
export function aboutSentence(t: AboutTexts, p: { methods: string[]; city: string; formats: Format[] }): string {
  const who = p.methods.length > 0 ? t.aboutMethods(p.methods.join(', ')) : t.aboutPlain;
  const inPerson = p.formats.includes('inperson');
  const online = p.formats.includes('online') || p.formats.length === 0;
  const city = p.city.trim();
  const where =
    inPerson && online
      ? city
        ? t.aboutBothIn(city)
        : t.aboutBoth
      : inPerson
        ? city
          ? t.aboutInPersonIn(city)
          : t.aboutInPerson
        : t.aboutOnline;
  return `${who} ${where}`;
}
