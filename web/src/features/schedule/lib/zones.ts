// The time-zone picker's entries: every zone the runtime knows except the device's, bare names and Etc/.
import { deviceTimeZone, gmtLabel, zoneOffsetMinutes } from './dates';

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

/** A zone's name: its last path part with spaces for underscores. */
export function zoneDisplayName(zone: string): string {
  return (zone.split('/').pop() ?? zone).replace(/_/g, ' ');
}

const stripMarks = (s: string) => s.normalize('NFD').replace(/\p{M}/gu, '');

export function zoneEntries(locale: string, nowMs: number = Date.now(), zones: string[] = supportedZones(), device: string = deviceTimeZone()): ZoneEntry[] {
  const out: ZoneEntry[] = [];
  for (const value of zones) {
    if (value === device || !value.includes('/') || value.startsWith('Etc/')) continue;
    const offsetMin = zoneOffsetMinutes(value, nowMs);
    const name = zoneDisplayName(value);
    const words = new Set([name, stripMarks(name), value, value.replace(/[/_]/g, ' ')]);
    out.push({ value, offsetMin, label: `(${gmtLabel(offsetMin)}) ${name}`, keywords: [...words] });
  }
  const collator = new Intl.Collator(locale);
  return out.sort((a, b) => a.offsetMin - b.offsetMin || collator.compare(a.label, b.label));
}
