// The time-zone picker's entries: every zone the runtime knows except the device's, bare names and
// Etc/; each with its display name in the UI language and the words it can be found by.
import { deviceTimeZone, gmtLabel, zoneOffsetMinutes } from './dates';
import { ZONE_ALIASES, type ZoneNames, zoneTable } from './zoneNames';

export interface ZoneEntry {
  value: string;
  offsetMin: number;
  label: string;
  keywords: string[];
}

function supportedZones(): string[] {
  try {
    const f = (Intl as unknown as { supportedValuesOf?: (k: string) => string[] }).supportedValuesOf;
    return f ? f('timeZone') : [];
  } catch {
    return [];
  }
}

/** The runtime's own spelling of a zone id, or null when it does not know the zone. */
function runtimeCanonical(zone: string): string | null {
  try {
    return new Intl.DateTimeFormat('en-US', { timeZone: zone }).resolvedOptions().timeZone;
  } catch {
    return null;
  }
}

/** The table row of a zone, looking aliases up through the id the table keeps them under. */
export function zoneNames(zone: string): ZoneNames | null {
  const table = zoneTable();
  const direct = table.get(ZONE_ALIASES[zone] ?? zone);
  if (direct) return direct;
  const canonical = runtimeCanonical(zone);
  if (!canonical || canonical === zone) return null;
  return table.get(ZONE_ALIASES[canonical] ?? canonical) ?? null;
}

type TableLanguage = 'en' | 'ru' | 'es' | 'pt';

function tableLanguage(locale: string): TableLanguage {
  const lang = locale.toLowerCase().split(/[-_]/)[0];
  return lang === 'ru' || lang === 'es' || lang === 'pt' ? lang : 'en';
}

/** A zone's name in the UI language; zones the table lacks show their last path part. */
export function zoneDisplayName(zone: string, locale = 'en'): string {
  const row = zoneNames(zone);
  if (row) return row[tableLanguage(locale)] || row.en;
  return (zone.split('/').pop() ?? zone).replace(/_/g, ' ');
}

/** Latin letters lose their accents; Cyrillic ones (й, ё) stay as they are. */
const stripMarks = (s: string) =>
  Array.from(s)
    .map((ch) => (/\p{Script=Cyrillic}/u.test(ch) ? ch : ch.normalize('NFD').replace(/\p{M}/gu, '')))
    .join('');

/** Every word the zone can be found by, with and without diacritics. */
export function zoneKeywords(zone: string): string[] {
  const row = zoneNames(zone);
  const words = row ? [row.en, row.ru, row.es, row.pt, ...row.places, ...row.countries].filter(Boolean) : [zoneDisplayName(zone)];
  const out = new Set<string>();
  for (const w of words) {
    out.add(w);
    out.add(stripMarks(w));
  }
  out.add(zone);
  out.add(zone.replace(/[/_]/g, ' '));
  return [...out];
}

export function zoneEntries(locale: string, nowMs: number = Date.now(), zones: string[] = supportedZones(), device: string = deviceTimeZone()): ZoneEntry[] {
  const out: ZoneEntry[] = [];
  for (const value of zones) {
    if (value === device || !value.includes('/') || value.startsWith('Etc/')) continue;
    const offsetMin = zoneOffsetMinutes(value, nowMs);
    out.push({ value, offsetMin, label: `(${gmtLabel(offsetMin)}) ${zoneDisplayName(value, locale)}`, keywords: zoneKeywords(value) });
  }
  const collator = new Intl.Collator(locale);
  return out.sort((a, b) => a.offsetMin - b.offsetMin || collator.compare(a.label, b.label));
}

/** Lower case, no diacritics, ё as е, separators as single spaces. */
export function foldForSearch(s: string): string {
  return stripMarks(s.toLowerCase())
    .replace(/ё/g, 'е')
    .replace(/[\s/_\-–—.,’'()]+/g, ' ')
    .trim();
}

/** Entries whose label or keywords hold every word of the query; an empty query keeps them all. */
export function searchZones(entries: ZoneEntry[], query: string): ZoneEntry[] {
  const words = foldForSearch(query).split(' ').filter(Boolean);
  if (words.length === 0) return entries;
  return entries.filter((e) => {
    const hay = [e.label, ...e.keywords].map(foldForSearch);
    return words.every((w) => hay.some((h) => h.includes(w)));
  });
}
