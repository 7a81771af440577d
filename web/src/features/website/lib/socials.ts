// Which social types the profile card suggests for a country and language.
import type { SocialType } from './document';

type Row = readonly SocialType[];
const RU_LIKE: Row = ['telegram', 'whatsapp', 'instagram', 'vk', 'youtube', 'email'];
const EN_LIKE: Row = ['psychologytoday', 'whatsapp', 'instagram', 'linkedin', 'facebook', 'youtube', 'email'];
const NA: Row = ['psychologytoday', 'instagram', 'linkedin', 'facebook', 'tiktok', 'youtube', 'email'];
const LATAM: Row = ['whatsapp', 'instagram', 'doctoralia', 'facebook', 'youtube', 'linkedin', 'email'];
const FR: Row = ['doctolib', 'instagram', 'linkedin', 'whatsapp', 'facebook', 'youtube', 'email'];
const ALPS: Row = ['instagram', 'linkedin', 'whatsapp', 'youtube', 'facebook', 'email'];
const OTHER: Row = ['whatsapp', 'telegram', 'instagram', 'facebook', 'linkedin', 'youtube', 'email'];

const BY_COUNTRY: Readonly<Record<string, Row>> = {
  RU: ['telegram', 'whatsapp', 'instagram', 'youtube', 'vk', 'b17', 'email'],
  UA: ['telegram', 'viber', 'instagram', 'facebook', 'youtube', 'email'],
  ...Object.fromEntries(['BY', 'KZ', 'KG', 'UZ', 'TJ', 'AM', 'AZ', 'GE', 'MD'].map((c) => [c, RU_LIKE])),
  US: NA,
  CA: NA,
  ...Object.fromEntries(['GB', 'IE', 'AU', 'NZ'].map((c) => [c, EN_LIKE])),
  BR: ['whatsapp', 'instagram', 'doctoralia', 'tiktok', 'youtube', 'facebook', 'linkedin', 'email'],
  PT: ['whatsapp', 'instagram', 'doctoralia', 'facebook', 'linkedin', 'youtube', 'email'],
  ...Object.fromEntries(['ES', 'IT', 'MX', 'AR', 'CO', 'CL', 'PE'].map((c) => [c, LATAM])),
  FR,
  BE: FR,
  DE: ['doctolib', 'instagram', 'linkedin', 'whatsapp', 'youtube', 'email'],
  AT: ALPS,
  CH: ALPS,
  IL: ['whatsapp', 'telegram', 'instagram', 'facebook', 'youtube', 'email'],
};

const LANGUAGE_EXTRAS: Readonly<Record<string, Row>> = { ru: ['telegram', 'b17'], uk: ['telegram'] };

/** The country's types, then the language's extras, then "link"; each once. */
export function suggestedSocials(countryCode: string | null, language: string): SocialType[] {
  const country = BY_COUNTRY[(countryCode ?? '').toUpperCase()] ?? OTHER;
  return [...new Set<SocialType>([...country, ...(LANGUAGE_EXTRAS[language] ?? []), 'link'])];
}

/** Suggestion chips: suggested types not added yet ("link" may repeat). */
export function socialChips(suggested: readonly SocialType[], added: readonly { t: SocialType }[]): SocialType[] {
  const have = new Set(added.map((s) => s.t));
  return suggested.filter((t) => t === 'link' || !have.has(t));
}
