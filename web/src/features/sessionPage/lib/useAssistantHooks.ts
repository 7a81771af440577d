// The page's side of the assistant's hooks: its actions, the points to reflect on, the offers
// after a ready note, and the next-session proposal.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { useFlagOn } from '@/analytics/flags';
import type { SessionPageData } from '../api/types';
import { setSessionTitle } from '../api/writes';
import { isReportFormat } from './reportFormats';
import { DwellOffer, reflectionTexts, useSessionPageHooks, type AfterNoteInput, type NextSessionProposal } from './assistantHooks';

const AFTER_NOTE_S = 20;
const AFTER_NOTE_EXTRA_S = 30;
const AWAY_MIN_DWELL_S = 5;
const AWAY_DELAY_MS = 3_000;
const FEEDBACK_S = 45;
const NOTE_READ_S = 30;

interface Args {
  client: SupabaseClient | null;
  data: SessionPageData | null;
  update: (change: (d: SessionPageData) => SessionPageData) => void;
  jumpToTurn: (turnId: string) => void;
  addNote: (text: string) => Promise<boolean>;
  methodSlug: string | null;
  methodLabel: string | null;
}

const inView = () => document.visibilityState === 'visible' && document.hasFocus();

export function useAssistantHooks({ client, data, update, jumpToTurn, addNote, methodSlug, methodLabel }: Args): { nextSession: NextSessionProposal | null; recapCopied: () => void } {
  const hooks = useSessionPageHooks();
  const askOn = useFlagOn('vantor-ask');
  const reflectOn = useFlagOn('vantor-reflect');
  const dataRef = useRef(data);
  useEffect(() => {
    dataRef.current = data;
  });
  const sessionId = data?.session.id ?? null;

  const renameSession = useCallback(
    async (title: string) => {
      const d = dataRef.current;
      const previousTitle = d?.session.title ?? null;
      if (!client || !d) return { ok: false, previousTitle };
      const next = title.trim() || null;
      update((x) => ({ ...x, session: { ...x.session, title: next } }));
      const ok = await setSessionTitle(client, d.session.id, d.session.therapist_id, next);
      if (!ok) update((x) => ({ ...x, session: { ...x.session, title: previousTitle } }));
      return { ok, previousTitle };
    },
    [client, update],
  );

  const jumpRef = useRef(jumpToTurn);
  const addRef = useRef(addNote);
  useEffect(() => {
    jumpRef.current = jumpToTurn;
    addRef.current = addNote;
  });
  useEffect(() => {
    if (!sessionId) return;
    return hooks.registerActions(sessionId, { jumpToTurn: (id) => jumpRef.current(id), addNote: (t) => addRef.current(t), renameSession });
  }, [hooks, sessionId, renameSession]);

  // ---- points to reflect on ----
  const noteReady = data?.session.note_status === 'ready';
  const reflectable = !!data && askOn && reflectOn && !data.session.is_demo && noteReady && !!data.transcript;
  const texts = data && reflectable ? reflectionTexts(data.notePoints, isReportFormat) : null;
  const key = texts && texts.points.length ? JSON.stringify([sessionId, texts, methodSlug, methodLabel]) : null;
  useEffect(() => {
    if (!key) {
      hooks.reflection(null);
      return;
    }
    const [id, t, slug, label] = JSON.parse(key) as [string, { points: string[]; ownPoints: string[] }, string | null, string | null];
    hooks.reflection({ sessionId: id, points: t.points, ownPoints: t.ownPoints, methodSlug: slug, methodLabel: label });
  }, [hooks, key]);
  useEffect(() => () => hooks.reflection(null), [hooks]);

  // ---- after-note offer ----
  const offerInput = useCallback((): AfterNoteInput | null => {
    const d = dataRef.current;
    if (!d) return null;
    return {
      sessionId: d.session.id,
      clientId: d.session.client_id,
      isDemo: !!d.session.is_demo,
      noteReady: d.session.note_status === 'ready',
      transcriptReady: !!d.transcript,
      pointCount: d.notePoints.filter((p) => !p.deleted_at).length,
    };
  }, []);
  useEffect(() => {
    if (!sessionId || !noteReady) return;
    const offer = new DwellOffer(AFTER_NOTE_S, AFTER_NOTE_EXTRA_S);
    let away: ReturnType<typeof setTimeout> | null = null;
    const tick = setInterval(() => {
      const input = offerInput();
      if (input && offer.tick(inView(), 1)) offer.answer(hooks.offerAfterNote(input));
      if (offer.done) clearInterval(tick);
    }, 1_000);
    const onAway = () => {
      if (offer.done || away || offer.seconds < AWAY_MIN_DWELL_S || inView()) return;
      away = setTimeout(() => {
        away = null;
        // Back in the window by now: the page's own offer goes on instead of a notification.
        if (offer.done || inView()) return;
        offer.finish();
        clearInterval(tick);
        const input = offerInput();
        if (input) hooks.afterNoteAway(input);
      }, AWAY_DELAY_MS);
    };
    window.addEventListener('blur', onAway);
    document.addEventListener('visibilitychange', onAway);
    return () => {
      clearInterval(tick);
      if (away) clearTimeout(away);
      window.removeEventListener('blur', onAway);
      document.removeEventListener('visibilitychange', onAway);
    };
  }, [hooks, sessionId, noteReady, offerInput]);

  // ---- a note read for 30 s in view tells the product questions the notes are in use ----
  const ownNote = noteReady && !data?.session.is_demo;
  useEffect(() => {
    if (!sessionId || !ownNote) return;
    const read = new DwellOffer(NOTE_READ_S);
    const tick = setInterval(() => {
      if (!read.tick(inView(), 1)) return;
      read.finish();
      clearInterval(tick);
      hooks.noteSignal('read');
    }, 1_000);
    return () => clearInterval(tick);
  }, [hooks, sessionId, ownNote]);

  // ---- client feedback offer: once per session in the page's life ----
  const feedbackAsked = useRef(new Set<string>());
  const realClientId = data && !data.client.is_demo && !data.session.is_demo ? data.client.id : null;
  useEffect(() => {
    if (!sessionId || !noteReady || !realClientId || feedbackAsked.current.has(sessionId)) return;
    const offer = new DwellOffer(FEEDBACK_S);
    const tick = setInterval(() => {
      if (!offer.tick(inView(), 2)) return;
      offer.finish();
      clearInterval(tick);
      feedbackAsked.current.add(sessionId);
      hooks.offerClientFeedback({ sessionId, clientId: realClientId });
    }, 2_000);
    return () => clearInterval(tick);
  }, [hooks, sessionId, noteReady, realClientId]);

  // ---- next session ----
  const [nextSession, setNextSession] = useState<{ id: string; p: NextSessionProposal | null } | null>(null);
  useEffect(() => {
    if (!sessionId) return;
    return hooks.watchNextSession(sessionId, (p) => setNextSession({ id: sessionId, p }));
  }, [hooks, sessionId]);

  // ---- the share dialog copied the client recap ----
  const recapCopied = useCallback(() => {
    const d = dataRef.current;
    if (d) hooks.recapCopied({ sessionId: d.session.id, clientId: d.client.id });
  }, [hooks]);

  return { nextSession: nextSession && nextSession.id === sessionId ? nextSession.p : null, recapCopied };
}
