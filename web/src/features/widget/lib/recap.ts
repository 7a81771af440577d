// The assistant's last-session recap for the widget's client, asked from the main window.
import { useEffect, useState } from 'react';
import { emit, listenReady } from '@/desktop';
import { formatPlural, type Strings } from '@/i18n';

export interface RecapSummary {
  sessionId: string;
  date: string;
  processingDate: string | null;
  plan: number;
  agreed: number;
}

export const RECAP_AFTER_OPEN_MS = 3_000;
export const RECAP_SHOWN_MS = 12_000;
/** An answer this long after the widget opened is late: the session has moved on and the hint stays away. */
export const RECAP_LATE_MS = 120_000;

export const isLateRecap = (openedAtMs: number, answeredAtMs: number) => answeredAtMs - openedAtMs > RECAP_LATE_MS;

const count = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) && v >= 0 ? Math.floor(v) : 0);

export function parseRecapAnswer(v: unknown, clientId: string): { summary: RecapSummary | null; hints: boolean } | null {
  const o = v && typeof v === 'object' ? (v as Record<string, unknown>) : null;
  if (!o || o.clientId !== clientId) return null;
  const s = o.summary && typeof o.summary === 'object' ? (o.summary as Record<string, unknown>) : null;
  const summary =
    s && typeof s.sessionId === 'string' && typeof s.date === 'string'
      ? { sessionId: s.sessionId, date: s.date, processingDate: typeof s.processingDate === 'string' ? s.processingDate : null, plan: count(s.plan), agreed: count(s.agreed) }
      : null;
  return { summary, hints: o.hints === true };
}

/** The recap worth a hint: suggestions on and something still open. */
export function useWidgetRecap(enabled: boolean, clientId: string | null, openedAtMs: number): RecapSummary | null {
  const [summary, setSummary] = useState<RecapSummary | null>(null);
  useEffect(() => {
    setSummary(null);
    if (!enabled || !clientId) return;
    let live = true;
    let off: () => void = () => undefined;
    void listenReady<unknown>('vantor-vaxo-widget-recap', (p) => {
      const a = parseRecapAnswer(p, clientId);
      if (!live || !a) return;
      if (isLateRecap(openedAtMs, Date.now())) return setSummary(null);
      setSummary(a.hints && a.summary && a.summary.plan + a.summary.agreed > 0 ? a.summary : null);
    }).then((u) => {
      if (!live) return u();
      off = u;
      void emit('vantor-vaxo-widget-recap-request', { clientId });
    });
    return () => {
      live = false;
      off();
    };
  }, [enabled, clientId, openedAtMs]);
  return summary;
}

function dayMonth(key: string, locale: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(key);
  if (!m) return key;
  return new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short' }).format(new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
}

export function recapTexts(r: RecapSummary, s: Strings, locale: string): { title: string; line: string } {
  const t = s.tray;
  const title = t.vaxoRecapTitle(dayMonth(r.processingDate ?? r.date, locale));
  const counts = r.processingDate
    ? t.vaxoRecapProcessing
    : [r.plan > 0 ? formatPlural(locale, r.plan, t.vaxoRecapTopics) : '', r.agreed > 0 ? formatPlural(locale, r.agreed, t.vaxoRecapAgreements) : ''].filter(Boolean).join(', ');
  return { title, line: `${counts} · ${t.vaxoRecapPlanFrom(dayMonth(r.date, locale))}` };
}
