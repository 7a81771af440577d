// The chat window's and the widget's side of the recap exchange with the main window, and the plan
// point ticks that travel between windows.
import { emit, isDesktopShell, listen, listenReady } from '@/desktop';
import type { ClientRecap, WidgetRecapSummary } from '@/features/quickStart';
import { SESSION_DATA_DROPPED } from './notes';

export const CHAT_REQUEST = 'vantor-vaxo-chat-recap-request';
export const CHAT_ANSWER = 'vantor-vaxo-chat-recap';
export const WIDGET_REQUEST = 'vantor-vaxo-widget-recap-request';
export const WIDGET_ANSWER = 'vantor-vaxo-widget-recap';
export const POINT_DONE = 'vantor-plan-point-done';
export const ANSWER_TIMEOUT_MS = 10_000;
/** The widget's recap hint waits this long after the widget opened. */
export const HINT_DELAY_MS = 3_000;
/** An answer that came later than this after opening is late. */
export const HINT_LATE_MS = 120_000;

type Answer<T> = { clientId: string } & T;

/** Sends a request and waits for the answer about the same client; silence counts as no answer. */
async function ask<T>(request: string, answer: string, clientId: string, timeoutMs: number): Promise<Answer<T> | null> {
  let resolve: (v: Answer<T> | null) => void = () => undefined;
  const got = new Promise<Answer<T> | null>((r) => (resolve = r));
  // The listener is in place before the request goes out, so a quick answer is not missed.
  const stop = await listenReady<Answer<T>>(answer, (p) => {
    if (p && typeof p === 'object' && p.clientId === clientId) resolve(p);
  });
  const timer = setTimeout(() => resolve(null), timeoutMs);
  await emit(request, { clientId });
  const result = await got;
  clearTimeout(timer);
  stop();
  return result;
}

export async function requestChatRecap(clientId: string, timeoutMs = ANSWER_TIMEOUT_MS): Promise<ClientRecap | null> {
  const a = await ask<{ recap: ClientRecap | null }>(CHAT_REQUEST, CHAT_ANSWER, clientId, timeoutMs);
  return a?.recap ?? null;
}

export async function requestWidgetRecap(clientId: string, timeoutMs = ANSWER_TIMEOUT_MS): Promise<{ summary: WidgetRecapSummary | null; hints: boolean } | null> {
  const a = await ask<{ summary: WidgetRecapSummary | null; hints: boolean }>(WIDGET_REQUEST, WIDGET_ANSWER, clientId, timeoutMs);
  return a ? { summary: a.summary ?? null, hints: a.hints === true } : null;
}

export interface PointDone {
  pointId: string;
  doneAt: string | null;
}

/** Tells the other windows (or, in a plain browser, this page) that a point was ticked. */
export function announcePointDone(p: PointDone): void {
  if (isDesktopShell()) void emit(POINT_DONE, p);
  else {
    try {
      window.dispatchEvent(new CustomEvent(POINT_DONE, { detail: p }));
    } catch {
      /* no window */
    }
  }
}

export function onPointDone(cb: (p: PointDone) => void): () => void {
  const valid = (p: unknown): p is PointDone => !!p && typeof p === 'object' && typeof (p as PointDone).pointId === 'string';
  if (isDesktopShell()) return listen<unknown>(POINT_DONE, (p) => valid(p) && cb(p));
  const handler = (e: Event) => {
    const d = (e as CustomEvent).detail;
    if (valid(d)) cb(d);
  };
  window.addEventListener(POINT_DONE, handler);
  return () => window.removeEventListener(POINT_DONE, handler);
}

/**
 * After a tick was saved: the other windows hear it, the session's cached notes go stale, and the
 * tick is counted.
 */
export function recordTick(p: PointDone & { sessionId: string }, track: (e: string, props: Record<string, unknown>) => void): void {
  announcePointDone({ pointId: p.pointId, doneAt: p.doneAt });
  try {
    window.dispatchEvent(new CustomEvent(SESSION_DATA_DROPPED, { detail: { sessionId: p.sessionId } }));
  } catch {
    /* no window */
  }
  track('vaxo_widget_recap_ticked', { done: p.doneAt !== null });
}

/** The widget's recap hint shows only with open items, not before 3 s; answers after 2 min are late. */
export function hintDecision(a: { openedAt: number; answeredAt: number; now: number; paused: boolean; busy: boolean; summary: WidgetRecapSummary | null }): 'wait' | 'show' | 'none' {
  if (!a.summary || a.summary.plan + a.summary.agreed === 0) return 'none';
  if (a.paused || a.busy || a.now - a.openedAt < HINT_DELAY_MS) return 'wait';
  return 'show';
}

export const isLate = (openedAt: number, answeredAt: number) => answeredAt - openedAt > HINT_LATE_MS;
