// Country choice: ranking for the picker, and the answers accepted from outside as a country.

export interface Country {
  code: string;
  name_en: string;
  name_ru?: string | null;
  gated?: boolean | null;
}

/** Countries the picker lists first, in this order. */
export const SUGGESTED = ['US', 'GB', 'DE', 'PT', 'ES', 'FR', 'BR', 'UA', 'RU', 'EE'];

export const ALIASES: Record<string, string[]> = {
  US: ['usa', 'u.s.', 'united states of america'],
  GB: ['uk', 'gbr', 'great britain', 'united kingdom'],
  RU: ['rus', 'rf', 'russia', 'russian federation', 'россия', 'рф'],
  BR: ['bra', 'brazil', 'brasil'],
  EE: ['est', 'estonia'],
  PT: ['prt', 'portugal'],
};

export const fold = (s: string) => s.normalize('NFD').replace(/\p{M}/gu, '').trim().toLowerCase();

const suggestRank = (code: string) => {
  const i = SUGGESTED.indexOf(code);
  return i < 0 ? SUGGESTED.length : i;
};

export function countryLabel(c: Country, locale: string): string {
  return locale === 'ru' && c.name_ru ? c.name_ru : c.name_en;
}

/** The list as the picker shows it: suggested first, then by name; typing filters and ranks. */
export function rankCountries(list: Country[], query: string, locale: string, regionName: (code: string, locale: string) => string | null = () => null): Country[] {
  const q = fold(query);
  const byLabel = (a: Country, b: Country) => suggestRank(a.code) - suggestRank(b.code) || countryLabel(a, locale).localeCompare(countryLabel(b, locale), locale);
  if (!q) return [...list].sort(byLabel);
  const scored: Array<{ c: Country; r: number }> = [];
  for (const c of list) {
    const codes = [c.code.toLowerCase(), ...(ALIASES[c.code] ?? []).map(fold)];
    const names = [countryLabel(c, locale), regionName(c.code, locale), regionName(c.code, 'en'), c.name_en, c.name_ru ?? null]
      .filter((n): n is string => !!n)
      .map(fold);
    let r: number | null = null;
    if (codes.includes(q)) r = 0;
    else if (codes.some((x) => x.startsWith(q))) r = 1;
    else if (names.some((n) => n.startsWith(q))) r = 2;
    else if ([...names, ...codes].some((n) => n.includes(q))) r = 3;
    if (r !== null) scored.push({ c, r });
  }
  return scored.sort((a, b) => a.r - b.r || byLabel(a.c, b.c)).map((x) => x.c);
}

/** An outside answer counts only when it is exactly a two-letter code of the list. */
export function acceptCountry(answer: unknown, list: Country[]): string | null {
  if (typeof answer !== 'string') return null;
  const code = answer.trim();
  if (!/^[A-Z]{2}$/.test(code)) return null;
  return list.some((c) => c.code === code) ? code : null;
}

/** Asks the plain-text lookup once, within the time limit; any failure means no answer. */
export async function detectCountryByIp(url: string, list: Country[], timeoutMs = 1500, fetcher: typeof fetch = fetch): Promise<string | null> {
  const ctl = new AbortController();
  const timer = setTimeout(() => ctl.abort(), timeoutMs);
  try {
    const res = await fetcher(url, { signal: ctl.signal, cache: 'no-store' });
    if (!res.ok) return null;
    return acceptCountry(await res.text(), list);
  } catch {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

/** The country of the computer's time zone, for the few zones that name one country. */
const ZONE_COUNTRY: Record<string, string> = {
  'Europe/Lisbon': 'PT', 'Europe/Berlin': 'DE', 'Europe/Madrid': 'ES', 'Europe/Paris': 'FR', 'Europe/London': 'GB', 'Europe/Moscow': 'RU',
  'Europe/Kyiv': 'UA', 'Europe/Kiev': 'UA', 'Europe/Tallinn': 'EE', 'America/Sao_Paulo': 'BR', 'America/New_York': 'US', 'America/Chicago': 'US',
  'America/Denver': 'US', 'America/Los_Angeles': 'US',
};

export const zoneCountry = (zone: string | undefined): string | null => (zone ? (ZONE_COUNTRY[zone] ?? null) : null);

export function countryOfZone(zone: string | undefined, list: Country[]): string | null {
  const code = zoneCountry(zone);
  return code && list.some((c) => c.code === code) ? code : null;
}
