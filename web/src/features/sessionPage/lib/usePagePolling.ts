// The four polling loops of the page, each nudged by the realtime channel when the flag is on.
import { useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { useFlagOn } from '@/analytics/flags';
import { loadSessionNotePoints, loadSessionNotePointVerdicts, reconcileById } from '../api/pageData';
import type { SessionPageData } from '../api/types';
import { readSessionFields } from '../api/writes';
import { PollLoop } from './pollLoop';
import { isBusy, isProcessing, justTranscribed, PROCESSING } from './sections';

const LIVE_INTERVAL = 30_000;
const TITLE_WAIT_MS = 90_000;
const COALESCE_MS = 150;

type Topic = 'session' | 'note_points';

export function noteVerificationOn(raw: string | undefined = process.env.NEXT_PUBLIC_VANTOR_NOTE_VERIFICATION): boolean {
  return ['1', 'true', 'on', 'yes'].includes((raw ?? '').trim().toLowerCase());
}

interface Bus {
  listeners: Map<Topic, Set<() => void>>;
  live: { current: boolean };
}

function usePollLoop(bus: Bus, active: boolean, short: number, budgetMs: number | null, topics: Topic[], poll: () => Promise<'stop' | void>) {
  const pollRef = useRef(poll);
  useEffect(() => {
    pollRef.current = poll;
  });
  useEffect(() => {
    if (!active) return;
    const loop = new PollLoop({ poll: () => pollRef.current(), intervalMs: () => (bus.live.current ? LIVE_INTERVAL : short), budgetMs });
    loop.start();
    const nudge = () => loop.nudge();
    for (const t of topics) {
      if (!bus.listeners.has(t)) bus.listeners.set(t, new Set());
      bus.listeners.get(t)?.add(nudge);
    }
    return () => {
      loop.stop();
      for (const t of topics) bus.listeners.get(t)?.delete(nudge);
    };
    // Topics, budget and the bus are constants of each loop.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [active, short]);
}

interface Args {
  client: SupabaseClient | null;
  data: SessionPageData | null;
  update: (change: (d: SessionPageData) => SessionPageData) => void;
  reload: (quiet?: boolean) => Promise<void>;
}

/** Whether the page still waits for a server-made title (the dated heading shows meanwhile). */
export function usePagePolling({ client, data, update, reload }: Args): { waitingForTitle: boolean } {
  const realtimeFlag = useFlagOn('vantor-perf-realtime-session');
  const [live, setLive] = useState(false);
  const listeners = useRef(new Map<Topic, Set<() => void>>());
  const sessionId = data?.session.id ?? null;
  const now = Date.now();

  // ---- realtime ----
  const subscriptions = useRef(0);
  useEffect(() => {
    if (!client || !sessionId || !realtimeFlag) {
      setLive(false);
      return;
    }
    const timers = new Map<Topic, ReturnType<typeof setTimeout>>();
    const emit = (topic: Topic) => {
      if (timers.has(topic)) return;
      timers.set(
        topic,
        setTimeout(() => {
          timers.delete(topic);
          listeners.current.get(topic)?.forEach((fn) => fn());
        }, COALESCE_MS),
      );
    };
    subscriptions.current += 1;
    const topic = `session-live:${sessionId}:${subscriptions.current}`;
    let closed = false;
    let channel: ReturnType<SupabaseClient['channel']> | null = null;
    // The join must carry the user's token: a channel joined before the client has it would be
    // anonymous and never be sent the session's rows.
    const join = () => {
      if (closed) return;
      channel = client
        .channel(topic)
        .on('postgres_changes', { event: '*', schema: 'public', table: 'sessions', filter: `id=eq.${sessionId}` }, () => emit('session'))
        .on('postgres_changes', { event: '*', schema: 'public', table: 'note_points', filter: `session_id=eq.${sessionId}` }, () => emit('note_points'))
        .on('system', {}, (msg: { extension?: string; status?: string }) => {
          if (msg.extension === 'postgres_changes') setLive(msg.status === 'ok');
        })
        .subscribe((status) => {
          if (status === 'SUBSCRIBED') {
            emit('session');
            emit('note_points');
          } else setLive(false);
        });
    };
    client.realtime.setAuth().then(join, join);
    return () => {
      closed = true;
      timers.forEach((t) => clearTimeout(t));
      if (channel) void client.removeChannel(channel);
      setLive(false);
    };
  }, [client, sessionId, realtimeFlag]);

  const liveRef = useRef(live);
  useEffect(() => {
    liveRef.current = live;
  }, [live]);
  const bus: Bus = { listeners: listeners.current, live: liveRef };

  // ---- status ----
  const session = data?.session ?? null;
  const statusActive = !!session && (isProcessing(session) || justTranscribed(session, now));
  const errors = useRef(0);
  usePollLoop(bus, statusActive, 5_000, null, ['session'], async () => {
    if (!client || !sessionId) return 'stop';
    const r = await readSessionFields(client, sessionId, 'status');
    if (r === 'error') {
      errors.current += 1;
      if (errors.current >= 4) {
        errors.current = 0;
        await reload(true);
      }
      return;
    }
    errors.current = 0;
    const status = (r?.status as string | null) ?? null;
    if (!status || !PROCESSING.includes(status)) {
      await reload(true);
      return;
    }
    update((d) => (d.session.status === status ? d : { ...d, session: { ...d.session, status } }));
  });

  // ---- server title ----
  const busy = !!session && isBusy(session, now);
  const [seenBusyAt, setSeenBusyAt] = useState<{ id: string; idleSince: number | null } | null>(null);
  useEffect(() => {
    if (!sessionId) return;
    setSeenBusyAt((prev) => {
      if (busy) return { id: sessionId, idleSince: null };
      if (prev && prev.id === sessionId && prev.idleSince === null) return { id: sessionId, idleSince: Date.now() };
      return prev && prev.id === sessionId ? prev : null;
    });
  }, [busy, sessionId]);
  const idleSince = seenBusyAt && seenBusyAt.id === sessionId ? seenBusyAt.idleSince : null;
  const noTitle = !!session && !session.title?.trim() && !session.ai_title?.trim();
  const [titleWaitOver, setTitleWaitOver] = useState(false);
  useEffect(() => {
    setTitleWaitOver(false);
    if (idleSince === null) return;
    const t = setTimeout(() => setTitleWaitOver(true), Math.max(0, TITLE_WAIT_MS - (Date.now() - idleSince)));
    return () => clearTimeout(t);
  }, [idleSince]);
  const titleActive = noTitle && !busy && idleSince !== null && !titleWaitOver;
  usePollLoop(bus, titleActive, 3_000, TITLE_WAIT_MS, ['session'], async () => {
    if (!client || !sessionId) return 'stop';
    const r = await readSessionFields(client, sessionId, 'ai_title');
    const t = r && r !== 'error' ? (r.ai_title as string | null) : null;
    if (!t?.trim()) return;
    update((d) => ({ ...d, session: { ...d.session, ai_title: t } }));
    return 'stop';
  });

  // ---- note verdicts ----
  const verdictsActive = noteVerificationOn() && !!data && data.notePoints.some((p) => p.source === 'ai' && !p.deleted_at && p.nli_status === null);
  usePollLoop(bus, verdictsActive, 3_000, 120_000, ['note_points'], async () => {
    if (!client || !sessionId) return 'stop';
    const rows = await loadSessionNotePointVerdicts(client, sessionId);
    if (!rows) return;
    const byId = new Map(rows.map((r) => [r.id, r]));
    update((d) => {
      let changed = false;
      const notePoints = d.notePoints.map((p) => {
        const v = byId.get(p.id);
        if (!v || (v.nli_status === p.nli_status && v.nli_min_score === p.nli_min_score)) return p;
        changed = true;
        return { ...p, nli_status: v.nli_status, nli_min_score: v.nli_min_score };
      });
      return changed ? { ...d, notePoints } : d;
    });
  });

  // ---- note generation ----
  const generating = session?.note_status === 'generating';
  const sawGenerating = useRef(false);
  // A page that arrived while the note was being written has seen "generating" in the cloud's own
  // answer; without this, a note finished before the loop's first read would leave it waiting forever.
  const arrivedGenerating = useRef<{ id: string; generating: boolean } | null>(null);
  useEffect(() => {
    if (sessionId && arrivedGenerating.current?.id !== sessionId) arrivedGenerating.current = { id: sessionId, generating };
  }, [sessionId, generating]);
  usePollLoop(bus, generating, 3_000, 180_000, ['note_points', 'session'], async () => {
    if (!client || !sessionId) return 'stop';
    const [r, points] = await Promise.all([readSessionFields(client, sessionId, 'note_status'), loadSessionNotePoints(client, sessionId)]);
    if (points) update((d) => ({ ...d, notePoints: reconcileById(d.notePoints, points) }));
    if (r === 'error' || !r) return;
    const status = r.note_status as string | null;
    const arrived = arrivedGenerating.current;
    if (status === 'generating') sawGenerating.current = true;
    else if (status !== null && (sawGenerating.current || (arrived?.id === sessionId && arrived.generating))) {
      sawGenerating.current = false;
      if (arrived) arrived.generating = false;
      await reload(true);
      return 'stop';
    }
  });

  return { waitingForTitle: noTitle && idleSince !== null && !titleWaitOver };
}
