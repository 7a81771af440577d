// The page's query parameters, each distinct set acted on once.
import { useCallback, useRef } from 'react';
import type { NextRouter } from 'next/router';

export interface SessionQuery {
  tab: string | null;
  find: string;
  at: number | null;
  turn: string | null;
  share: string | null;
  from: string;
  exportFormat: 'pdf' | 'markdown' | null;
}

const one = (v: string | string[] | undefined): string | null => (typeof v === 'string' ? v : Array.isArray(v) ? (v[0] ?? null) : null);

export function parseSessionQuery(q: Record<string, string | string[] | undefined>): SessionQuery {
  const at = Number(one(q.at));
  const exp = one(q.export);
  const from = one(q.from);
  return {
    tab: one(q.tab),
    find: one(q.find)?.trim() ?? '',
    at: one(q.at) !== null && Number.isFinite(at) ? at : null,
    turn: one(q.turn),
    share: one(q.share),
    from: from === 'vaxo' || from === 'vaxo_prompt' ? from : 'deep_link',
    exportFormat: exp === 'pdf' || exp === 'markdown' ? exp : null,
  };
}

/** The session id (undefined until the route is known, null when it names none) and the query. */
export function useSessionQuery(router: NextRouter) {
  const raw = router.isReady ? one(router.query.id) : undefined;
  const id = raw === undefined ? undefined : raw && raw !== '[id]' ? raw : null;
  const parsed = parseSessionQuery(router.isReady ? router.query : {});
  const key = JSON.stringify([id, parsed.tab, parsed.find, parsed.at, parsed.turn, parsed.share, parsed.exportFormat]);
  const done = useRef<string | null>(null);
  const take = useCallback((): SessionQuery | null => {
    if (done.current === key) return null;
    done.current = key;
    return parsed;
  }, [key, parsed]);
  return { id, find: parsed.find, pending: router.isReady && done.current !== key, take };
}
