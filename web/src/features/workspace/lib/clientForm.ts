// The client dialog's form: its schema, the pronoun texts and phone numbers in E.164.
import { z } from 'zod';
import { parsePhoneNumberFromString, getExampleNumber, isSupportedCountry, getCountryCallingCode, type CountryCode } from 'libphonenumber-js/max';
import examples from 'libphonenumber-js/mobile/examples';
import { bareTelegram as bareTelegramName } from '@/features/account';

export const PRONOUN_OPTIONS = ['', 'she_her', 'he_him', 'they_them', 'prefer_not_to_say'] as const;
export type PronounOption = (typeof PRONOUN_OPTIONS)[number];
export const PRONOUN_TEXT: Record<Exclude<PronounOption, ''>, string> = {
  she_her: 'she/her',
  he_him: 'he/him',
  they_them: 'they/them',
  prefer_not_to_say: 'prefer not to say',
};

export function pronounOption(stored: string | null | undefined): PronounOption {
  const v = (stored ?? '').trim().toLowerCase();
  const hit = (Object.entries(PRONOUN_TEXT) as Array<[PronounOption, string]>).find(([, t]) => t === v);
  return hit ? hit[0] : '';
}

export type ContactKind = 'phone' | 'whatsapp' | 'telegram';
export const CONTACT_KINDS: ContactKind[] = ['phone', 'whatsapp', 'telegram'];

export function regionOf(country: string | null | undefined): CountryCode | undefined {
  const c = (country ?? '').toUpperCase();
  return /^[A-Z]{2}$/.test(c) && isSupportedCountry(c) ? (c as CountryCode) : undefined;
}

/** The number in E.164 when it parses as valid, else null. */
export function toE164(value: string, country: string | null | undefined): string | null {
  const p = parsePhoneNumberFromString(value.trim(), regionOf(country));
  return p && p.isValid() ? p.number : null;
}

export function phonePlaceholder(country: string | null | undefined): string {
  const region = regionOf(country);
  if (!region) return '+1 555 0100';
  const ex = getExampleNumber(region, examples);
  return ex ? ex.formatInternational() : `+${getCountryCallingCode(region)} 555 0100`;
}

const TELEGRAM_NAME = /^[A-Za-z][A-Za-z0-9_]{4,31}$/;
export const isTelegramName = (value: string) => TELEGRAM_NAME.test(bareTelegramName(value));

export const EMAIL_SHAPE = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export interface FormTexts {
  nameRequired: string;
  emailInvalid: string;
  contactRequired: (label: string) => string;
  contactInvalid: (label: string) => string;
  labels: Record<ContactKind, string>;
}

export function clientSchema(t: FormTexts, country: string | null | undefined) {
  return z
    .object({
      displayName: z.string(),
      pronounsOption: z.enum(PRONOUN_OPTIONS),
      email: z.string(),
      activeContactTypes: z.array(z.enum(CONTACT_KINDS)),
      phone: z.string(),
      whatsapp: z.string(),
      telegram: z.string(),
      manualPatternNotes: z.string(),
    })
    .superRefine((v, ctx) => {
      if (!v.displayName.trim()) ctx.addIssue({ code: 'custom', path: ['displayName'], message: t.nameRequired });
      const email = v.email.trim();
      if (email && !EMAIL_SHAPE.test(email)) ctx.addIssue({ code: 'custom', path: ['email'], message: t.emailInvalid });
      for (const kind of v.activeContactTypes) {
        const value = v[kind].trim();
        const label = t.labels[kind];
        if (!value) ctx.addIssue({ code: 'custom', path: [kind], message: t.contactRequired(label) });
        else if (kind === 'telegram' ? !isTelegramName(value) : !toE164(value, country)) ctx.addIssue({ code: 'custom', path: [kind], message: t.contactInvalid(label) });
      }
    });
}

export type ClientFormValues = z.infer<ReturnType<typeof clientSchema>>;
