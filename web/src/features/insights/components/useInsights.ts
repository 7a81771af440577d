// Loading, the 60 s re-read while labels are awaited, and example marks with their rollback.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';
import { loadMarks, loadStats, storeMark } from '../api/service';
import { type Insights, awaitingLabels, insightsFor, rejectedFromMarks } from '../lib/aggregate';
import { localDateKey } from '../lib/days';
import { type Mark, markId, marksWithOverrides } from '../lib/marks';
import type { SessionStat } from '../lib/types';

export const POLL_MS = 60_000;

type Load = { status: 'loading' } | { status: 'error' } | { status: 'loaded'; rows: SessionStat[]; marks: Mark[] };
type Override = { mark: Mark; reject: boolean };

export type InsightsData = {
  status: Load['status'];
  insights: Insights | null;
  retry: () => void;
  /** Hides or shows again an example; resolves false when the store failed and the change was undone. */
  setMark: (mark: Mark, reject: boolean, block: 'dialog' | 'transitions') => Promise<boolean>;
};

/** Where the statistics and marks come from: the service, or the preview data. */
export interface InsightsDataSource {
  load: (today: string) => Promise<{ rows: SessionStat[]; marks: Mark[] }>;
  storeMark: (mark: Mark, reject: boolean) => Promise<void>;
}

export function cloudInsights(client: SupabaseClient, userId: string): InsightsDataSource {
  return {
    load: async (today) => {
      const [rows, marks] = await Promise.all([loadStats(client, today), loadMarks(client)]);
      return { rows, marks };
    },
    storeMark: (mark, reject) => storeMark(client, userId, mark, reject),
  };
}

export function useInsights(source: InsightsDataSource, now: () => Date = () => new Date()): InsightsData {
  const [load, setLoad] = useState<Load>({ status: 'loading' });
  const [overrides, setOverrides] = useState<ReadonlyMap<string, Override>>(new Map());
  const [attempt, setAttempt] = useState(0);
  const nowRef = useRef(now);
  nowRef.current = now;
  const today = localDateKey(now());

  useEffect(() => {
    let live = true;
    source.load(localDateKey(nowRef.current())).then(
      ({ rows, marks }) => {
        if (!live) return;
        setLoad({ status: 'loaded', rows, marks });
        // The stored marks now hold every change made so far.
        setOverrides(new Map());
      },
      () => {
        if (live) setLoad({ status: 'error' });
      },
    );
    return () => {
      live = false;
    };
  }, [source, attempt]);

  const insights = useMemo(() => {
    if (load.status !== 'loaded') return null;
    return insightsFor(load.rows, today, rejectedFromMarks(marksWithOverrides(load.marks, overrides)));
  }, [load, overrides, today]);

  const waiting = insights != null && awaitingLabels(insights);
  useEffect(() => {
    if (!waiting) return;
    const timer = setTimeout(() => setAttempt((n) => n + 1), POLL_MS);
    return () => clearTimeout(timer);
  }, [waiting, load]);

  const retry = useCallback(() => {
    setLoad({ status: 'loading' });
    setAttempt((n) => n + 1);
  }, []);

  const setMark = useCallback(
    async (mark: Mark, reject: boolean, block: 'dialog' | 'transitions') => {
      const id = markId(mark);
      let before: Override | undefined;
      setOverrides((m) => {
        before = m.get(id);
        return new Map(m).set(id, { mark, reject });
      });
      try {
        await source.storeMark(mark, reject);
        track('insights_example_marked', { block, mark: reject ? 'reject' : 'restore' });
        return true;
      } catch {
        setOverrides((m) => {
          const next = new Map(m);
          if (before) next.set(id, before);
          else next.delete(id);
          return next;
        });
        return false;
      }
    },
    [source],
  );

  return { status: load.status, insights, retry, setMark };
}
