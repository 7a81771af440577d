// Per-device schedule preferences.
import { readJson, writeLocal } from '@/lib/storage';
import { CURRENCIES } from './currency';

export const PREFS_KEY = 'vantor:schedule:prefs:v1';
export type ScheduleView = 'agenda' | 'week' | 'month';
const VIEWS = new Set(['agenda', 'week', 'month']);
const MAX_LOCATIONS = 8;

export interface SchedulePrefs {
  view: ScheduleView;
  secondaryTz: string | null;
  currency: string;
  enabledCurrencies: string[];
  locations: string[];
}

const known = new Set(CURRENCIES.map(([c]) => c));

export function readPrefs(defaultCurrencyCode: string): SchedulePrefs {
  const raw = readJson<Partial<SchedulePrefs>>(PREFS_KEY);
  const r = raw && typeof raw === 'object' ? raw : {};
  const currency = typeof r.currency === 'string' && known.has(r.currency) ? r.currency : defaultCurrencyCode;
  const enabled = Array.isArray(r.enabledCurrencies) ? r.enabledCurrencies.filter((c) => typeof c === 'string' && known.has(c)) : [];
  return {
    view: typeof r.view === 'string' && VIEWS.has(r.view) ? r.view : 'agenda',
    secondaryTz: typeof r.secondaryTz === 'string' ? r.secondaryTz : null,
    currency,
    enabledCurrencies: [currency, ...enabled.filter((c) => c !== currency)],
    locations: Array.isArray(r.locations) ? r.locations.filter((l) => typeof l === 'string').slice(0, MAX_LOCATIONS) : [],
  };
}

export function writePrefs(p: SchedulePrefs): void {
  writeLocal(PREFS_KEY, JSON.stringify(p));
}

export function rememberLocation(p: SchedulePrefs, address: string): SchedulePrefs {
  const a = address.trim();
  if (!a) return p;
  const rest = p.locations.filter((l) => l.toLowerCase() !== a.toLowerCase());
  return { ...p, locations: [a, ...rest].slice(0, MAX_LOCATIONS) };
}

export function forgetLocation(p: SchedulePrefs, address: string): SchedulePrefs {
  return { ...p, locations: p.locations.filter((l) => l !== address) };
}

/** The currency manager: choosing none is ignored; a removed current currency gives way to the first chosen. */
export function setEnabledCurrencies(p: SchedulePrefs, chosen: string[]): SchedulePrefs {
  const list = chosen.filter((c) => known.has(c));
  if (list.length === 0) return p;
  const currency = list.includes(p.currency) ? p.currency : list[0];
  return { ...p, currency, enabledCurrencies: [currency, ...list.filter((c) => c !== currency)] };
}
