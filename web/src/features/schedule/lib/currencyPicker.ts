// The currency manager's list: what a search shows, and what a tick or untick chooses.
import { CURRENCIES, currencyName } from './currency';

/** Codes of the offered list whose code or name in the locale holds the query, in list order. */
export function filterCurrencies(query: string, locale: string): string[] {
  const q = query.trim().toLocaleLowerCase(locale);
  const codes = CURRENCIES.map(([c]) => c);
  if (!q) return codes;
  return codes.filter((c) => c.toLowerCase().includes(q) || currencyName(c, locale).toLocaleLowerCase(locale).includes(q));
}

/** The chosen codes after ticking or unticking one; the current order kept, a new one added last. */
export function toggleCurrency(chosen: readonly string[], code: string): string[] {
  return chosen.includes(code) ? chosen.filter((c) => c !== code) : [...chosen, code];
}
