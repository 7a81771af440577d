// Currencies offered in the price field, and the default one for a language and region.
import { regionOf } from './dates';

export const CURRENCIES: ReadonlyArray<readonly [string, string]> = [
  ['EUR', '€'], ['USD', '$'], ['GBP', '£'], ['RUB', '₽'], ['BRL', 'R$'], ['CHF', 'CHF'], ['CAD', 'C$'],
  ['AUD', 'A$'], ['JPY', '¥'], ['CNY', '¥'], ['INR', '₹'], ['SEK', 'kr'], ['NOK', 'kr'], ['DKK', 'kr'],
  ['PLN', 'zł'], ['CZK', 'Kč'], ['HUF', 'Ft'], ['RON', 'lei'], ['BGN', 'лв'], ['TRY', '₺'], ['UAH', '₴'],
  ['KZT', '₸'], ['GEL', '₾'], ['AMD', '֏'], ['AZN', '₼'], ['KGS', 'KGS'], ['MDL', 'L'], ['RSD', 'RSD'],
  ['ILS', '₪'], ['AED', 'AED'], ['SAR', 'SAR'], ['SGD', 'S$'], ['HKD', 'HK$'], ['NZD', 'NZ$'], ['MXN', 'MX$'],
  ['ZAR', 'R'], ['KRW', '₩'], ['THB', '฿'], ['IDR', 'Rp'], ['MYR', 'RM'], ['PHP', '₱'],
];

const BY_LANGUAGE: Record<string, string> = { en: 'USD', ru: 'RUB', es: 'EUR', pt: 'BRL' };
const BY_REGION: Record<string, string> = {
  US: 'USD', GB: 'GBP', IE: 'EUR', RU: 'RUB', CH: 'CHF', SE: 'SEK', PL: 'PLN', CA: 'CAD', AU: 'AUD', JP: 'JPY', IN: 'INR', BR: 'BRL',
};

export function defaultCurrency(uiLanguage: string, systemLocale: string | null): string {
  const lang = uiLanguage.split(/[-_]/)[0].toLowerCase();
  if (BY_LANGUAGE[lang]) return BY_LANGUAGE[lang];
  const region = regionOf(systemLocale);
  return (region && BY_REGION[region]) || 'EUR';
}

export function currencySymbol(code: string): string {
  return CURRENCIES.find(([c]) => c === code)?.[1] ?? code;
}

export function currencyName(code: string, locale: string): string {
  try {
    return new Intl.DisplayNames([locale], { type: 'currency' }).of(code) ?? code;
  } catch {
    return code;
  }
}

/** "<code> · <display name>" for the currency manager. */
export function currencyLabel(code: string, locale: string): string {
  return `${code} · ${currencyName(code, locale)}`;
}
