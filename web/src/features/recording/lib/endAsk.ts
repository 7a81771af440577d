// "Did the session end?": the program's pending question, its texts and the answer.
import { useCallback, useEffect, useState } from 'react';
import { invokeOr, invokeQuiet, isDesktopShell, listen } from '../../../desktop';
import { track } from '../../../analytics';
import type { Strings } from '../../../i18n';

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
