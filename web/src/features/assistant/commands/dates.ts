// Dates as the assistant's cards write them, in the interface locale.
import type { InterfaceLocale } from '../grammar/intents';

const TAGS: Record<InterfaceLocale, string> = { en: 'en-US', ru: 'ru-RU', es: 'es-ES', pt: 'pt-BR', fr: 'fr-FR', de: 'de-DE', uk: 'uk-UA' };

export const localeTag = (l: InterfaceLocale): string => TAGS[l] ?? 'en-US';

/** A bare "YYYY-MM-DD" read at noon local time; a full time stamp as it is. */
export function parseDay(value: string | null | undefined): Date | null {
  if (!value) return null;
  const bare = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  const d = bare ? new Date(Number(bare[1]), Number(bare[2]) - 1, Number(bare[3]), 12) : new Date(value);
  return Number.isNaN(d.getTime()) ? null : d;
}

/** Day number and long month name; empty for an invalid date. */
export function dayLongMonth(value: string | null | undefined, locale: InterfaceLocale): string {
  const d = parseDay(value);
  return d ? new Intl.DateTimeFormat(localeTag(locale), { day: 'numeric', month: 'long' }).format(d) : '';
}

/** Day number and short month name, without a trailing dot. */
export function dayShortMonth(value: string | null | undefined, locale: InterfaceLocale): string {
  const d = parseDay(value);
  return d ? new Intl.DateTimeFormat(localeTag(locale), { day: 'numeric', month: 'short' }).format(d).replace(/\.$/u, '') : '';
}
