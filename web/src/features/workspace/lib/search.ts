// Session content search: cached answers per query text and one analytics event per query a minute.
import type { SupabaseClient } from '@supabase/supabase-js';

export interface SearchHit {
  sessionId: string;
  clientId: string | null;
  clientName: string | null;
  sessionDate: string | null;
  source: 'transcript' | 'note';
  snippet: string;
}

const ENTITIES: Record<string, string> = { '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&#39;': "'" };

/** Decodes the five entities the search answers carry; the result is shown as text. */
export function decodeSnippet(s: string): string {
  return s.replace(/&(?:amp|lt|gt|quot|#39);/g, (m) => ENTITIES[m] ?? m);
}

export const SEARCH_CACHE_LIMIT = 50;

export class SearchCache {
  private map = new Map<string, SearchHit[]>();
  get(q: string) {
    return this.map.get(q);
  }
  set(q: string, hits: SearchHit[]) {
    this.map.delete(q);
    this.map.set(q, hits);
    while (this.map.size > SEARCH_CACHE_LIMIT) this.map.delete(this.map.keys().next().value as string);
  }
  get size() {
    return this.map.size;
  }
}

export function resultBucket(n: number): string {
  if (n === 0) return '0';
  if (n <= 5) return '1-5';
  if (n <= 20) return '6-20';
  return '21+';
}

export function queryLengthBucket(q: string): string {
  const n = [...q].length;
  if (n <= 3) return '1-3';
  if (n <= 10) return '4-10';
  return '11+';
}

export async function searchContent(client: SupabaseClient | null, signedIn: boolean, query: string, cache: SearchCache): Promise<SearchHit[]> {
  const q = query.trim();
  if (q.length < 2 || !client || !signedIn) return [];
  const hit = cache.get(q);
  if (hit) return hit;
  try {
    const { data, error } = await client.rpc('search_session_content', { q, max_results: 12 });
    if (error || !Array.isArray(data)) return [];
    const rows = (data as Array<Record<string, unknown>>)
      .filter((r) => typeof r.session_id === 'string' && (r.source === 'transcript' || r.source === 'note'))
      .map((r) => ({
        sessionId: r.session_id as string,
        clientId: typeof r.client_id === 'string' ? r.client_id : null,
        clientName: typeof r.client_name === 'string' ? r.client_name : null,
        sessionDate: typeof r.session_date === 'string' ? r.session_date : null,
        source: r.source as 'transcript' | 'note',
        snippet: decodeSnippet(typeof r.snippet === 'string' ? r.snippet : ''),
      }));
    cache.set(q, rows);
    return rows;
  } catch {
    return [];
  }
}

/** Sends "session_search_performed" once a search settled, not twice for one query a minute. */
export class SearchAnalytics {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private sent = new Map<string, number>();
  constructor(
    private send: (props: Record<string, string>) => void,
    private now: () => number = Date.now,
  ) {}
  settled(surface: string, query: string, count: number) {
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      const key = `${surface}\u0000${query}`;
      const last = this.sent.get(key);
      if (last !== undefined && this.now() - last < 60_000) return;
      this.sent.set(key, this.now());
      this.send({ surface, result_count_bucket: resultBucket(count), query_length_bucket: queryLengthBucket(query) });
    }, 1500);
  }
  dispose() {
    if (this.timer) clearTimeout(this.timer);
  }
}
