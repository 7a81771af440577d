// The assistant's copies of the client list and the methodology catalogue.
import type { SupabaseClient } from '@supabase/supabase-js';
import { getStrings, type Locale } from '@/i18n';
import { methodologyName } from '@/i18n/methodologyNames';
import { exampleDisplayName } from '@/lib/timing';
import { isRussianLike } from '@/i18n';
import { CLIENTS_EMITTED_EVENT } from '@/lib/clientEvents';
import type { CachedClient, CachedMethodology } from './types';

export const CACHE_FRESH_MS = 30_000;
export const FORCED_REFRESH_MIN_MS = 2_000;

interface ClientRow {
  id: string;
  display_name: string | null;
  archived_at: string | null;
  is_demo: boolean | null;
  methodology_id: string | null;
}

/**
 * The clients as the assistant shows and matches them: in a Russian or Ukrainian interface the
 * example client is "Велна", so "архивируй Велну" finds it and the cards name it that way.
 */
export function displayClients(clients: readonly CachedClient[], locale: string): CachedClient[] {
  const russian = isRussianLike(locale);
  return clients.map((c) => ({ ...c, name: exampleDisplayName(c.name, russian) }));
}

export class ClientCache {
  private list: CachedClient[] = [];
  private readAt: number | null = null;
  private gen = 0;
  private pending: Promise<CachedClient[]> | null = null;

  constructor(
    private readonly cloud: () => SupabaseClient | null,
    private readonly now: () => number = Date.now,
  ) {}

  /** Drops the cache when the front end says clients changed; returns the stop. */
  follow(): () => void {
    const drop = () => this.invalidate();
    window.addEventListener(CLIENTS_EMITTED_EVENT, drop);
    return () => window.removeEventListener(CLIENTS_EMITTED_EVENT, drop);
  }

  invalidate(): void {
    this.gen += 1;
    this.readAt = null;
    this.pending = null;
  }

  reset(): void {
    this.invalidate();
    this.list = [];
  }

  async get(): Promise<CachedClient[]> {
    if (this.readAt !== null && this.now() - this.readAt < CACHE_FRESH_MS) return this.list;
    if (this.pending) return this.pending;
    const gen = this.gen;
    const p = this.read()
      .then((list) => {
        // A late answer never overwrites a newer invalidation.
        if (gen === this.gen && list) {
          this.list = list;
          this.readAt = this.now();
        }
        return list ?? this.list;
      })
      .finally(() => {
        if (this.pending === p) this.pending = null;
      });
    this.pending = p;
    return p;
  }

  /** Re-reads unless the cache is younger than 2 s; true when it re-read. */
  async refresh(): Promise<boolean> {
    if (this.readAt !== null && this.now() - this.readAt < FORCED_REFRESH_MIN_MS) return false;
    this.invalidate();
    await this.get();
    return true;
  }

  private async read(): Promise<CachedClient[] | null> {
    const c = this.cloud();
    if (!c) return null;
    const { data, error } = await c.from('clients').select('id, display_name, archived_at, is_demo, methodology_id');
    if (error || !Array.isArray(data)) return null;
    return (data as ClientRow[]).map((r) => ({
      id: r.id,
      name: r.display_name ?? '',
      archived: r.archived_at !== null && r.archived_at !== undefined,
      isDemo: r.is_demo === true,
      methodologyId: r.methodology_id ?? null,
    }));
  }
}

type MethodologyRow = Record<string, unknown> & { id: string; slug: string; name_en?: string | null; name_ru?: string | null; name_es?: string | null; name_pt?: string | null };

export function methodologyDisplayName(row: MethodologyRow, locale: Locale): string {
  const own = locale === 'ru' ? row.name_ru : locale === 'es' ? row.name_es : locale === 'pt' ? row.name_pt : null;
  if (own) return own;
  const fromDictionary = getStrings(locale).methodologyNames[row.slug];
  if (fromDictionary) return fromDictionary;
  return row.name_en ?? methodologyName(getStrings(locale), locale, { slug: row.slug }) ?? row.slug;
}

export class MethodologyCache {
  private list: CachedMethodology[] = [];
  private readAt: number | null = null;
  private readLocale: Locale | null = null;

  constructor(
    private readonly cloud: () => SupabaseClient | null,
    private readonly now: () => number = Date.now,
  ) {}

  reset(): void {
    this.list = [];
    this.readAt = null;
  }

  async get(locale: Locale): Promise<CachedMethodology[]> {
    if (this.readAt !== null && this.readLocale === locale && this.now() - this.readAt < CACHE_FRESH_MS) return this.list;
    const c = this.cloud();
    if (!c) return this.list;
    const uid = (await c.auth.getSession()).data.session?.user.id ?? null;
    const [all, mine] = await Promise.all([
      c.from('methodologies').select('*').order('sort_order', { ascending: true }),
      uid ? c.from('user_methodologies').select('methodology_id').eq('user_id', uid) : Promise.resolve({ data: [], error: null }),
    ]);
    if (all.error || !Array.isArray(all.data)) return this.list;
    const chosen = new Set(((mine.data ?? []) as Array<{ methodology_id: string }>).map((r) => r.methodology_id));
    this.list = (all.data as MethodologyRow[]).map((r) => ({
      id: r.id,
      slug: r.slug,
      name: methodologyDisplayName(r, locale),
      names: [r.name_en, r.name_ru, r.name_es, r.name_pt].filter((n): n is string => typeof n === 'string' && n !== ''),
      selected: chosen.size === 0 || chosen.has(r.id),
    }));
    this.readAt = this.now();
    this.readLocale = locale;
    return this.list;
  }
}
