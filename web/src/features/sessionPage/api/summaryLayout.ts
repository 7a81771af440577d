// The therapist's summary layout: which blocks show, in which order and width; fetched once per
// (therapist, client) and kept in memory and in local storage.
import type { SupabaseClient } from '@supabase/supabase-js';
import { readJson, removeLocal, writeLocal } from '@/lib/storage';
import { REPORT_FORMATS } from '../lib/reportFormats';
import type { CatalogBlock, SummaryCatalog, SummaryPref } from './types';

export const DEFAULT_SUMMARY_VISIBLE_KEYS = ['risk', 'requestContext', 'triggers', 'autoThoughts', 'emotions', 'beliefs', 'focusPractices', 'takeaways'];

const TTL_MS = 15 * 60_000;
const TTL_NO_CATALOG_MS = 5_000;
const OVERLAY_MS = 60_000;
const STORAGE_KEY = 'vantor:summary-layout:v5';
const STORED_CATALOG_MS = 30 * 24 * 3600_000;
const STORED_CATALOGS = 50;

export interface SummaryLayout {
  prefs: SummaryPref[];
  catalog: SummaryCatalog | null;
}

const promises = new Map<string, { at: number; ttl: number; promise: Promise<SummaryLayout> }>();
let overlay: { at: number; rows: SummaryPref[] } | null = null;
let generation = 0;

interface Stored {
  userId: string;
  prefs: SummaryPref[];
  catalogs: Record<string, { catalog: SummaryCatalog; at: number }>;
}

function readStored(): Stored | null {
  const v = readJson<Stored>(STORAGE_KEY);
  if (!v) return null;
  if (typeof v !== 'object' || typeof v.userId !== 'string' || !Array.isArray(v.prefs) || !v.catalogs || typeof v.catalogs !== 'object') {
    removeLocal(STORAGE_KEY);
    return null;
  }
  return v;
}

function writeStored(v: Stored): void {
  const keys = Object.keys(v.catalogs).sort((a, b) => v.catalogs[b].at - v.catalogs[a].at);
  for (const k of keys.slice(STORED_CATALOGS)) delete v.catalogs[k];
  writeLocal(STORAGE_KEY, JSON.stringify(v));
}

export function normalizePref(row: Record<string, unknown>): SummaryPref {
  return {
    block_key: String(row.block_key ?? ''),
    methodology_id: typeof row.methodology_id === 'string' ? row.methodology_id : null,
    enabled: row.enabled !== false,
    sort_order: Number(row.sort_order ?? 0),
    width: row.width === 'half' ? 'half' : 'full',
  };
}

export function sortSummaryPrefs(rows: readonly SummaryPref[]): SummaryPref[] {
  return [...rows].sort((a, b) => a.block_key.localeCompare(b.block_key) || (a.methodology_id ?? '').localeCompare(b.methodology_id ?? ''));
}

export function mergeSummaryPrefs(old: readonly SummaryPref[], next: readonly SummaryPref[]): SummaryPref[] {
  const dropNull = next.some((r) => r.methodology_id === null);
  const methods = new Set(next.map((r) => r.methodology_id).filter((m): m is string => m !== null));
  const kept = old.filter((r) => (r.methodology_id === null ? !dropNull : !methods.has(r.methodology_id)));
  return sortSummaryPrefs([...kept, ...next]);
}

export interface LayoutItem {
  block: CatalogBlock;
  pref: SummaryPref | null;
  enabled: boolean;
  sortOrder: number;
}

export function summaryBlockLayout(blocks: readonly CatalogBlock[], prefs: readonly SummaryPref[]): LayoutItem[] {
  const byKey = new Map(prefs.map((p) => [p.block_key, p]));
  const useDefaults = prefs.length === 0 && blocks.some((b) => DEFAULT_SUMMARY_VISIBLE_KEYS.includes(b.block_key));
  return blocks
    .map((block) => {
      const pref = byKey.get(block.block_key) ?? null;
      if (pref) return { block, pref, enabled: pref.enabled, sortOrder: pref.sort_order };
      if (useDefaults) {
        const i = DEFAULT_SUMMARY_VISIBLE_KEYS.indexOf(block.block_key);
        if (i >= 0 && block.default_enabled !== false) return { block, pref, enabled: true, sortOrder: (i + 1) * 10 };
        return { block, pref, enabled: false, sortOrder: 1000 + block.sort_order };
      }
      return { block, pref, enabled: block.default_enabled !== false, sortOrder: 1000 + block.sort_order };
    })
    .sort((a, b) => a.sortOrder - b.sortOrder);
}

async function listBlocks(client: SupabaseClient, args: Record<string, unknown>, signal?: AbortSignal): Promise<SummaryCatalog | null> {
  try {
    const { data, error } = await client.functions.invoke('list_summary_blocks', {
      body: { ...args, include_report_formats: true, known_report_formats: [...REPORT_FORMATS] },
      ...(signal ? { signal } : {}),
    });
    const blocks = (data as { blocks?: CatalogBlock[] } | null)?.blocks;
    if (error || !Array.isArray(blocks) || blocks.length === 0) return null;
    return { methodologyId: (data as { methodology_id?: string | null }).methodology_id ?? null, blocks };
  } catch {
    return null;
  }
}

export function fetchSummaryCatalog(client: SupabaseClient, clientId?: string | null, methodologyId?: string | null): Promise<SummaryCatalog | null> {
  return listBlocks(client, { ...(clientId ? { client_id: clientId } : {}), ...(methodologyId ? { methodology_id: methodologyId } : {}) });
}

export function loadSummaryLayout(client: SupabaseClient, userId: string, clientId: string, signal?: AbortSignal, now: () => number = Date.now): Promise<SummaryLayout> {
  const key = `${userId}:${clientId}`;
  const live = promises.get(key);
  if (live && now() - live.at < live.ttl) return live.promise;
  const startedAt = now();
  const startedGen = generation;
  const entry = { at: startedAt, ttl: TTL_MS, promise: null as unknown as Promise<SummaryLayout> };
  const fetching = (async (): Promise<SummaryLayout> => {
    const [prefsRes, catalog] = await Promise.all([
      client.from('user_summary_preferences').select('block_key, methodology_id, enabled, sort_order, width').eq('user_id', userId).abortSignal(signal ?? new AbortController().signal),
      listBlocks(client, { client_id: clientId }, signal),
    ]);
    if (prefsRes.error) {
      console.warn('summary_prefs_lookup_failed', prefsRes.error.code ?? prefsRes.error.message);
      return { prefs: [], catalog: null };
    }
    let prefs = sortSummaryPrefs(((prefsRes.data ?? []) as Record<string, unknown>[]).map(normalizePref));
    if (!catalog) entry.ttl = TTL_NO_CATALOG_MS;
    if (overlay) {
      if (startedAt - overlay.at > OVERLAY_MS) overlay = null;
      else prefs = mergeSummaryPrefs(prefs, overlay.rows);
    }
    if (generation === startedGen) {
      const stored = readStored();
      const base: Stored = stored && stored.userId === userId ? stored : { userId, prefs: [], catalogs: {} };
      base.prefs = prefs;
      if (catalog) base.catalogs[clientId] = { catalog, at: now() };
      writeStored(base);
    }
    return { prefs, catalog };
  })();
  entry.promise = fetching;
  promises.set(key, entry);
  fetching.catch(() => promises.delete(key));
  const stored = readStored();
  const hit = stored && stored.userId === userId ? stored.catalogs[clientId] : undefined;
  if (stored && hit && now() - hit.at < STORED_CATALOG_MS) {
    fetching.catch(() => undefined);
    return Promise.resolve({ prefs: stored.prefs, catalog: hit.catalog });
  }
  return fetching;
}

/** The user's own save: shown at once everywhere, kept over fetches that began before it. */
export function recordSavedSummaryPrefs(rows: readonly SummaryPref[], onCachedPage?: (merge: (prefs: SummaryPref[]) => SummaryPref[]) => void, now: () => number = Date.now): void {
  overlay = { at: now(), rows: [...rows] };
  promises.clear();
  generation += 1;
  const stored = readStored();
  if (stored) writeStored({ ...stored, prefs: mergeSummaryPrefs(stored.prefs, rows) });
  onCachedPage?.((prefs) => mergeSummaryPrefs(prefs, rows));
}

export function clearSavedSummaryPrefsOverlay(): void {
  overlay = null;
  promises.clear();
  generation += 1;
  removeLocal(STORAGE_KEY);
}

export function invalidateStoredLayoutForClient(clientId: string): void {
  promises.clear();
  generation += 1;
  const stored = readStored();
  if (stored && stored.catalogs[clientId]) {
    delete stored.catalogs[clientId];
    writeStored(stored);
  }
}

export function resetSummaryLayoutCaches(): void {
  overlay = null;
  promises.clear();
  generation += 1;
}
