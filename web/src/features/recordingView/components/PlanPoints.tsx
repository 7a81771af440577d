// The client's plan as a checklist; done points fold into their own group.
import { useEffect, useMemo, useRef, useState } from 'react';
import { Check } from 'lucide-react';
import { PlanTicker, type PlanPoint, type PlanTickPorts } from '../lib/planTicks';

export interface PlanSource {
  /** The plan of the client; empty on failure. */
  load: () => Promise<PlanPoint[]>;
  store: PlanTickPorts['store'];
  broadcast: PlanTickPorts['broadcast'];
  /** Ticks made in other views of the same client. */
  subscribe: (cb: (pointId: string, doneAt: string | null) => void) => () => void;
}

/** The plan of one client, read once per client, with ticks applied at once and stored behind. */
export function usePlan(clientKey: string | null, source: PlanSource | null): { points: PlanPoint[]; toggle: (p: PlanPoint) => void } {
  const [points, setPoints] = useState<PlanPoint[]>([]);
  const srcRef = useRef(source);
  srcRef.current = source;
  useEffect(() => {
    setPoints([]);
    const src = srcRef.current;
    if (!clientKey || !src) return;
    let live = true;
    void src
      .load()
      .catch(() => [])
      .then((list) => live && setPoints(list));
    const off = src.subscribe((id, doneAt) => live && setPoints((l) => l.map((x) => (x.id === id ? { ...x, doneAt } : x))));
    return () => {
      live = false;
      off();
    };
  }, [clientKey]);
  const ticker = useMemo(
    () =>
      new PlanTicker({
        store: (id, done) => srcRef.current?.store(id, done) ?? Promise.resolve(false),
        broadcast: (id, doneAt) => srcRef.current?.broadcast(id, doneAt),
        apply: (id, doneAt) => setPoints((l) => l.map((x) => (x.id === id ? { ...x, doneAt } : x))),
      }),
    [],
  );
  return { points, toggle: (p) => void ticker.toggle(p) };
}

export interface PlanPointsProps {
  points: PlanPoint[];
  onToggle: (p: PlanPoint) => void;
  texts: { title: string; done: string; markDone: string; markOpen: string };
}

export function PlanPoints({ points, onToggle, texts }: PlanPointsProps) {
  if (points.length === 0) return null;
  const open = points.filter((p) => !p.doneAt);
  const done = points.filter((p) => p.doneAt);
  const row = (p: PlanPoint) => (
    <li key={p.id} className="vt-plan-point" data-done={p.doneAt ? 'true' : 'false'}>
      <button
        type="button"
        role="checkbox"
        aria-checked={!!p.doneAt}
        aria-label={`${p.doneAt ? texts.markOpen : texts.markDone}: ${p.text}`}
        className="vt-plan-tick"
        onClick={() => onToggle(p)}
        data-testid="plan-tick"
      >
        {p.doneAt ? <Check size={12} aria-hidden="true" /> : null}
      </button>
      <span>{p.text}</span>
    </li>
  );
  return (
    <section className="vt-plan" aria-label={texts.title} data-testid="plan-points">
      <h2 className="vt-section-title">{texts.title}</h2>
      <ul className="vt-plan-list">{open.map(row)}</ul>
      {done.length > 0 ? (
        <details className="vt-plan-done">
          <summary>
            {texts.done} · {done.length}
          </summary>
          <ul className="vt-plan-list">{done.map(row)}</ul>
        </details>
      ) : null}
    </section>
  );
}
