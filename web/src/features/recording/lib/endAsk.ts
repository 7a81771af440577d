// "Did the session end?": the program's pending question, its texts and the answer.
import { useCallback, useEffect, useState } from 'react';
import { invokeOr, invokeQuiet, isDesktopShell, listen } from '@/desktop';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';

export interface EndAsk {
  signal: 'call' | 'silence' | 'time';
  source: string | null;
  plannedEndMs: number | null;
  plannedMinutes: number | null;
  plannedFromSchedule: boolean;
}
export type EndAskAnswer = 'snooze' | 'stop' | 'keep';

const finite = (v: unknown): number | null => (typeof v === 'number' && Number.isFinite(v) ? v : null);

export function parseEndAsk(v: unknown): EndAsk | null {
  if (!v || typeof v !== 'object') return null;
  const o = v as Record<string, unknown>;
  if (o.signal !== 'call' && o.signal !== 'silence' && o.signal !== 'time') return null;
  return {
    signal: o.signal,
    source: typeof o.source === 'string' && o.source !== '' ? o.source : null,
    plannedEndMs: finite(o.plannedEndMs),
    plannedMinutes: finite(o.plannedMinutes),
    plannedFromSchedule: o.plannedFromSchedule === true,
  };
}

export const endAskTitle = (q: EndAsk, s: Strings) => (q.signal === 'call' ? s.tray.callEndedQuestion : s.tray.sessionEndedQuestion);

export function endAskReason(q: EndAsk, s: Strings, locale: string): string {
  if (q.signal === 'call') return q.source ? s.tray.endReasonCall(q.source) : s.tray.endReasonCallUnknown;
  if (q.signal === 'silence') return s.tray.endReasonSilence;
  if (q.plannedFromSchedule && q.plannedEndMs !== null) {
    const time = new Intl.DateTimeFormat(locale, { hour: '2-digit', minute: '2-digit' }).format(new Date(q.plannedEndMs));
    return s.tray.endReasonTimeScheduled(time);
  }
  return s.tray.endReasonTimeUsual(q.plannedMinutes ?? 50);
}

export const endAskDefaultAnswer = (q: EndAsk): EndAskAnswer => (q.signal === 'time' ? 'snooze' : 'keep');
export const endAskNoLabel = (q: EndAsk, s: Strings) => (q.signal === 'time' ? s.tray.endSnooze : s.tray.callEndedNo);

/** The pending question (desktop only) and the function that answers it. */
export function useEndAsk(surface: string): { question: EndAsk | null; answer: (a: EndAskAnswer) => void } {
  const [question, setQuestion] = useState<EndAsk | null>(null);
  useEffect(() => {
    if (!isDesktopShell()) return;
    let live = true;
    const take = (q: EndAsk | null) => {
      if (!live) return;
      setQuestion(q);
      if (q && surface === 'widget') track('recording_end_ask_shown', { signal: q.signal });
    };
    const off = listen<unknown>('vantor-recording-end-ask', (p) => take(parseEndAsk(p)));
    void invokeOr<unknown>('get_recording_end_ask', undefined, null).then((v) => {
      const q = parseEndAsk(v);
      if (q) take(q);
    });
    return () => {
      live = false;
      off();
    };
  }, [surface]);
  const answer = useCallback(
    (a: EndAskAnswer) => {
      if (question) track('recording_end_ask_answered', { signal: question.signal, answer: a, surface });
      setQuestion(null);
      invokeQuiet('answer_recording_end_ask', { answer: a });
    },
    [question, surface],
  );
  return { question, answer };
}

const MIN_PAST_S = 600;
const DEFAULT_MINUTES = 50;
const LEAD_MIN = 10;

/** When the session should end: the appointment's end, else the median of past sessions of ten minutes or more. */
export function plannedEnd(a: { startedAtMs: number; scheduleEndMs: number | null; pastDurationsSec: number[] }): { endMs: number; fromSchedule: boolean } {
  if (a.scheduleEndMs !== null && a.scheduleEndMs > a.startedAtMs) return { endMs: a.scheduleEndMs, fromSchedule: true };
  const long = a.pastDurationsSec.filter((d) => Number.isFinite(d) && d >= MIN_PAST_S).sort((x, y) => x - y);
  let minutes = DEFAULT_MINUTES;
  if (long.length > 0) {
    const mid = long.length >> 1;
    const median = long.length % 2 ? long[mid] : (long[mid - 1] + long[mid]) / 2;
    minutes = Math.round(median / 60);
  }
  return { endMs: a.startedAtMs + 60_000 * minutes, fromSchedule: false };
}

export interface DayAppointment {
  clientId: string | null;
  startMin: number;
  durationMin: number;
  kind: string;
  status: string;
  booking: boolean;
}

/** The end (Unix ms) of the client's appointment held now, from that local day's appointments; null when none. */
export function scheduleEndFor(day: DayAppointment[], clientId: string, nowMs: number): number | null {
  const now = new Date(nowMs);
  const minute = now.getHours() * 60 + now.getMinutes();
  const hit = day
    .filter((o) => o.kind === 'appointment' && o.clientId && o.status !== 'declined' && !o.booking)
    .sort((x, y) => x.startMin - y.startMin)
    .find((o) => o.clientId === clientId && minute >= o.startMin - LEAD_MIN && minute < o.startMin + o.durationMin);
  if (!hit) return null;
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  return midnight + (hit.startMin + hit.durationMin) * 60_000;
}
