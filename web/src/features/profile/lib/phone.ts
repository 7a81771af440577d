// Phone numbers of client contacts: read as typed, checked, and kept in international E.164 form.
import { type CountryCode, isSupportedCountry, parsePhoneNumberFromString } from 'libphonenumber-js/min';

/** The therapist's country as the region for numbers typed without "+", when it is a known one. */
export function phoneRegion(country: string | null | undefined): CountryCode | undefined {
  const code = (country ?? '').trim().toUpperCase();
  return /^[A-Z]{2}$/.test(code) && isSupportedCountry(code) ? (code as CountryCode) : undefined;
}

/** The number in E.164 form, or null when it is not a valid phone number. */
export function phoneToE164(text: string, country?: string | null): string | null {
  const typed = text.trim();
  if (!typed) return null;
  try {
    const parsed = parsePhoneNumberFromString(typed, phoneRegion(country));
    return parsed && parsed.isValid() ? parsed.number : null;
  } catch {
    return null;
  }
}

/** A stored number as people read it: international form, or the country's own when it matches. */
export function formatPhone(e164: string, country?: string | null): string {
  try {
    const parsed = parsePhoneNumberFromString(e164);
    if (!parsed) return e164;
    return parsed.country && parsed.country === phoneRegion(country) ? parsed.formatNational() : parsed.formatInternational();
  } catch {
    return e164;
  }
}
