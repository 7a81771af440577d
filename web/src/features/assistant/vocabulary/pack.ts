// Vocabulary packs from the service: validated, cached in local storage, refreshed hourly.
import { callFunction } from '@/cloud/client';
import { readJson, writeLocal } from '@/lib/storage';
import { pageVocabulary, type Vocabulary } from './vocabulary';

export const PACK_CACHE_KEY = 'vantor.vaxo.vocabPack.v1';
export const PACK_FRESH_MS = 3_000_000;
export const PACK_REFRESH_MS = 3_600_000;
export const PACK_TIMEOUT_MS = 8_000;

export interface VocabularyPack {
  version: string;
  lists: Record<string, unknown>;
}

export interface CachedPack extends VocabularyPack {
  fetchedAt: number;
}

export type RefreshOutcome = 'fresh' | 'applied' | 'unchanged' | 'failed';

/** A pack whose shape is wrong anywhere outside `lists` is rejected whole. */
export function validatePack(raw: unknown): VocabularyPack | null {
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return null;
  const r = raw as Record<string, unknown>;
  if (typeof r.version !== 'string' || r.version.length < 1 || r.version.length > 64) return null;
  if (!r.lists || typeof r.lists !== 'object' || Array.isArray(r.lists)) return null;
  return { version: r.version, lists: r.lists as Record<string, unknown> };
}

export function readCachedPack(): CachedPack | null {
  const raw = readJson<unknown>(PACK_CACHE_KEY);
  const pack = validatePack(raw);
  const at = (raw as { fetchedAt?: unknown } | null)?.fetchedAt;
  if (!pack || typeof at !== 'number' || !Number.isFinite(at)) return null;
  return { ...pack, fetchedAt: at };
}

export interface RefreshDeps {
  /** The server function `vaxo_vocab`; resolves to its data or rejects. */
  fetchPack: () => Promise<unknown>;
  now?: () => number;
  timeoutMs?: number;
  vocab?: Vocabulary;
}

function withTimeout<T>(p: Promise<T>, ms: number): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error('timeout')), ms);
  });
  return Promise.race([p, timeout]).finally(() => clearTimeout(timer));
}

export async function refreshVocabulary(deps: RefreshDeps): Promise<RefreshOutcome> {
  const now = deps.now ?? Date.now;
  const vocab = deps.vocab ?? pageVocabulary;
  const cached = readCachedPack();
  if (cached && now() - cached.fetchedAt < PACK_FRESH_MS) return 'fresh';
  let pack: VocabularyPack | null;
  try {
    pack = validatePack(await withTimeout(deps.fetchPack(), deps.timeoutMs ?? PACK_TIMEOUT_MS));
  } catch {
    return 'failed';
  }
  if (!pack) return 'failed';
  const changed = !cached || cached.version !== pack.version;
  if (changed && !vocab.applyPack(pack.lists)) return 'failed';
  writeLocal(PACK_CACHE_KEY, JSON.stringify({ ...pack, fetchedAt: now() }));
  return changed ? 'applied' : 'unchanged';
}

/** The service's pack: the server function `vaxo_vocab` with an empty body. */
export async function fetchServicePack(): Promise<unknown> {
  const r = await callFunction<unknown>('vaxo_vocab', {});
  if (r.error) throw new Error(r.error.code);
  return r.data;
}

/**
 * Once per page, when the assistant's root view first mounts: the cached pack at once, a refresh,
 * then a refresh every hour. Returns the stop.
 */
export function startVocabularyRefresh(deps: RefreshDeps): () => void {
  const vocab = deps.vocab ?? pageVocabulary;
  const cached = readCachedPack();
  if (cached) vocab.applyPack(cached.lists);
  void refreshVocabulary(deps);
  const timer = setInterval(() => void refreshVocabulary(deps), PACK_REFRESH_MS);
  return () => clearInterval(timer);
}
