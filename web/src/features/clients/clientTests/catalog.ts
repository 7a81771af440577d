// The questionnaire catalog: the published list, checked entry by entry, cached, with fallbacks.
import { BUILT_IN_TESTS, KNOWN_LOCALES, type TestEntry, type TestKind } from './instruments';
import { readJson, writeLocal } from '@/lib/storage';
import { PRODUCT_SITE, PRODUCT_SITE_HOST } from '@/lib/productSite';

export const CATALOG_URL = new URL('tests-data.json', PRODUCT_SITE).toString();
export const CATALOG_STORAGE_KEY = 'vantor_client_tests_v1';
export const FRESH_MS = 10 * 60_000;
export const RETRY_AFTER_FAILURE_MS = 30_000;
export const FETCH_TIMEOUT_MS = 6000;

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => !!v && typeof v === 'object' && !Array.isArray(v);
const posInt = (v: unknown): v is number => typeof v === 'number' && Number.isInteger(v) && v > 0;
const nonNegInt = (v: unknown): v is number => typeof v === 'number' && Number.isInteger(v) && v >= 0;
const KINDS: readonly string[] = ['mean', 'subscales', 'caseness'];

function itemIndices(v: unknown, questions: number): v is number[] {
  return Array.isArray(v) && v.every((i) => nonNegInt(i) && i < questions);
}

function onSite(url: unknown): boolean {
  if (typeof url !== 'string') return false;
  try {
    const u = new URL(url);
    return u.protocol === 'https:' && u.hostname === PRODUCT_SITE_HOST;
  } catch {
    return false;
  }
}

const hasText = (m: unknown) => isObj(m) && KNOWN_LOCALES.some((l) => typeof m[l] === 'string' && (m[l] as string).trim() !== '');

function increasingTo(bounds: unknown, max: number): bounds is number[] {
  if (!Array.isArray(bounds) || bounds.length === 0) return false;
  if (!bounds.every((b) => Number.isInteger(b))) return false;
  for (let i = 1; i < bounds.length; i += 1) if ((bounds[i] as number) <= (bounds[i - 1] as number)) return false;
  return bounds[bounds.length - 1] === max;
}

function validLevels(v: unknown): boolean {
  if (v === undefined) return true;
  if (!isObj(v)) return false;
  return Object.entries(v).every(([count, byLocale]) => {
    if (!/^\d{1,3}$/.test(count) || !isObj(byLocale)) return false;
    return Object.values(byLocale).every((labels) => Array.isArray(labels) && labels.length === Number(count) && labels.every((l) => typeof l === 'string'));
  });
}

/** One published entry made safe to use, or null when it is not for clients or does not hold together. */
export function validEntry(raw: unknown): TestEntry | null {
  if (!isObj(raw) || raw.client !== true) return null;
  const { id, kind, questions, minutes, max } = raw;
  if (typeof id !== 'string' || !/^[a-z0-9_]{1,32}$/.test(id)) return null;
  if (!posInt(questions) || !posInt(minutes) || !posInt(max)) return null;
  if (kind !== undefined && !KINDS.includes(kind as string)) return null;
  const safety = raw.safety ?? null;
  if (safety !== null && !(nonNegInt(safety) && safety < questions)) return null;
  if (raw.safetyItems !== undefined && !(itemIndices(raw.safetyItems, questions) && raw.safetyItems.length > 0)) return null;
  const reverse = raw.reverse ?? [];
  if (!itemIndices(reverse, questions)) return null;
  const methods = raw.methods ?? [];
  if (!Array.isArray(methods) || !methods.every((m) => typeof m === 'string')) return null;
  const locales = Array.isArray(raw.locales) ? raw.locales.filter((l): l is string => (KNOWN_LOCALES as readonly string[]).includes(l as string)) : [];
  if (locales.length === 0) return null;
  const remote = raw.remote;
  if (!isObj(remote) || !onSite(remote.art) || !hasText(remote.title) || !hasText(remote.scale) || !validLevels(remote.levels)) return null;
  let min: number | undefined;
  if (kind !== undefined) {
    min = typeof raw.min === 'number' ? raw.min : 0;
    if (!(min >= 0 && min < max)) return null;
  }
  const bandTo = raw.bandTo;
  const byLocale = isObj(raw.bandToByLocale) ? raw.bandToByLocale : undefined;
  if (kind === undefined) {
    if (!increasingTo(bandTo, max)) return null;
    if (byLocale && !Object.values(byLocale).every((b) => increasingTo(b, max))) return null;
  }
  const inRange = (t: unknown) => (typeof t === 'number' && t >= 1 && t <= max ? t : null);
  const thresholdByLocale = isObj(raw.thresholdByLocale) ? Object.fromEntries(Object.entries(raw.thresholdByLocale).map(([l, t]) => [l, inRange(t)])) : undefined;
  return {
    id,
    ...(kind !== undefined ? { kind: kind as TestKind, min } : {}),
    questions,
    minutes,
    max,
    bandTo: Array.isArray(bandTo) ? (bandTo as number[]) : [max],
    ...(byLocale ? { bandToByLocale: byLocale as Record<string, number[]> } : {}),
    safety: safety as number | null,
    ...(raw.safetyItems !== undefined ? { safetyItems: raw.safetyItems as number[] } : {}),
    reverse: reverse as number[],
    threshold: inRange(raw.threshold),
    ...(thresholdByLocale ? { thresholdByLocale } : {}),
    methods: methods as string[],
    ...(typeof raw.topic === 'string' ? { topic: raw.topic } : {}),
    locales,
    remote: remote as unknown as TestEntry['remote'],
  };
}

/** The valid entries of a catalog file; each id once. */
export function parseCatalog(raw: unknown): TestEntry[] {
  if (!isObj(raw) || raw.version !== 1 || !Array.isArray(raw.clientTests)) return [];
  const seen = new Set<string>();
  const out: TestEntry[] = [];
  for (const e of raw.clientTests) {
    const v = validEntry(e);
    if (!v || seen.has(v.id)) continue;
    seen.add(v.id);
    out.push(v);
  }
  return out;
}

/** The stored copy, checked again: local storage is as untrusted as the network. */
export function readStoredCatalog(): TestEntry[] | null {
  const stored = readJson<{ at?: unknown; clientTests?: unknown }>(CATALOG_STORAGE_KEY);
  if (!isObj(stored) || !Array.isArray(stored.clientTests)) return null;
  const entries = stored.clientTests.map((e) => validEntry(isObj(e) ? { ...e, client: true } : e)).filter((e): e is TestEntry => e !== null);
  return entries.length ? entries : null;
}

function storable(e: TestEntry): Obj {
  return { ...e, client: true };
}

export type CatalogFetch = (url: string, init: RequestInit) => Promise<Response>;

export class TestCatalog {
  private memory: { entries: TestEntry[]; at: number } | null = null;
  private retryAt = 0;
  private running: Promise<TestEntry[]> | null = null;

  constructor(
    private readonly fetcher: CatalogFetch = (u, i) => fetch(u, i),
    private readonly now: () => number = Date.now,
  ) {}

  /** What to show right away: memory, else the stored copy, else the built-in tests. */
  current(): TestEntry[] {
    return this.memory?.entries ?? readStoredCatalog() ?? [...BUILT_IN_TESTS];
  }

  /** Refreshes unless fresh or waiting after a failure; concurrent callers share one request. */
  refresh(): Promise<TestEntry[]> {
    const t = this.now();
    if (this.memory && t - this.memory.at < FRESH_MS) return Promise.resolve(this.memory.entries);
    if (t < this.retryAt) return Promise.resolve(this.current());
    if (!this.running) {
      this.running = this.load().finally(() => {
        this.running = null;
      });
    }
    return this.running;
  }

  private async load(): Promise<TestEntry[]> {
    const ctl = new AbortController();
    const timer = setTimeout(() => ctl.abort(), FETCH_TIMEOUT_MS);
    try {
      const res = await this.fetcher(CATALOG_URL, { credentials: 'omit', signal: ctl.signal });
      if (!res.ok) throw new Error(`catalog ${res.status}`);
      const entries = parseCatalog(await res.json());
      if (entries.length === 0) throw new Error('catalog empty');
      const at = this.now();
      this.memory = { entries, at };
      writeLocal(CATALOG_STORAGE_KEY, JSON.stringify({ at, clientTests: entries.map(storable) }));
      return entries;
    } catch {
      this.retryAt = this.now() + RETRY_AFTER_FAILURE_MS;
      return this.current();
    } finally {
      clearTimeout(timer);
    }
  }
}
