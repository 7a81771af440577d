// The client recap as a dialog card: what was planned for today and what was agreed, ticked off
// item by item; ticks are saved and shared with the other windows.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import type { ClientRecap, RecapPoint } from '@/features/quickStart';
import type { VaxoAssistantStrings } from '@/i18n/locales/en/vaxoAssistant';
import type { InterfaceLocale } from '../grammar/intents';
import type { AgreementHeading } from './headings';
import { interleave } from './headings';
import { recapLead } from './lead';
import { parsePointText, type Inline } from './pointText';

export const LEAVE_DELAY_MS = 250;
export const FOLD_DELAY_MS = 260;

export interface RecapCardProps {
  recap: ClientRecap;
  strings: VaxoAssistantStrings['recap'];
  locale: InterfaceLocale;
  /** Headings between agreements (only with the agreements flag and a client scope). */
  headings?: AgreementHeading[] | null;
  /** Inline cards (under the character) have no "Open note" button. */
  inline?: boolean;
  reducedMotion?: boolean;
  ask: (question: string) => void;
  openNote: (sessionId: string) => void;
  /** Opens a vetted link through the program's opener (or a new tab outside it). */
  openLink: (href: string) => void;
  /** Saves a tick; false when the service refused it. */
  setDone: (pointId: string, done: boolean) => Promise<boolean>;
  /** Ticks made in other windows. */
  onRemoteTick?: (cb: (pointId: string, doneAt: string | null) => void) => () => void;
  onTicked?: (pointId: string, doneAt: string | null) => void;
}

function renderInline(nodes: Inline[], openLink: (href: string) => void, key = ''): ReactNode[] {
  return nodes.map((n, i) => {
    const k = `${key}${i}`;
    switch (n.kind) {
      case 'text':
        return <span key={k}>{n.text}</span>;
      case 'bold':
        return <strong key={k}>{renderInline(n.children, openLink, k)}</strong>;
      case 'italic':
        return <em key={k}>{renderInline(n.children, openLink, k)}</em>;
      case 'strike':
        return <s key={k}>{renderInline(n.children, openLink, k)}</s>;
      case 'underline':
        return <u key={k}>{renderInline(n.children, openLink, k)}</u>;
      case 'link': {
        const href = n.href;
        if (!href) return <span key={k}>{renderInline(n.children, openLink, k)}</span>;
        return (
          <a
            key={k}
            href={href}
            rel="noopener noreferrer"
            onClick={(e) => {
              e.preventDefault();
              openLink(href);
            }}
          >
            {renderInline(n.children, openLink, k)}
          </a>
        );
      }
    }
  });
}

type Phase = 'shown' | 'leaving' | 'folded';

export function RecapCard(p: RecapCardProps) {
  const [points, setPoints] = useState<RecapPoint[]>(p.recap.points);
  const [phase, setPhase] = useState<Record<string, Phase>>({});
  const [error, setError] = useState<string | null>(null);
  const [foldOpen, setFoldOpen] = useState(false);
  const timers = useRef<Array<ReturnType<typeof setTimeout>>>([]);

  useEffect(() => setPoints(p.recap.points), [p.recap.points]);
  useEffect(() => () => timers.current.forEach(clearTimeout), []);
  const { onRemoteTick } = p;
  useEffect(() => {
    if (!onRemoteTick) return undefined;
    return onRemoteTick((pointId, doneAt) => setPoints((list) => list.map((x) => (x.id === pointId ? { ...x, doneAt } : x))));
  }, [onRemoteTick]);

  const fold = (id: string) => {
    if (p.reducedMotion) {
      setPhase((ph) => ({ ...ph, [id]: 'folded' }));
      return;
    }
    timers.current.push(
      setTimeout(() => {
        setPhase((ph) => ({ ...ph, [id]: 'leaving' }));
        timers.current.push(setTimeout(() => setPhase((ph) => ({ ...ph, [id]: 'folded' })), FOLD_DELAY_MS));
      }, LEAVE_DELAY_MS),
    );
  };

  const tick = async (point: RecapPoint) => {
    const done = !point.doneAt;
    const doneAt = done ? new Date().toISOString() : null;
    setError(null);
    setPoints((list) => list.map((x) => (x.id === point.id ? { ...x, doneAt } : x)));
    if (done) fold(point.id);
    else setPhase((ph) => ({ ...ph, [point.id]: 'shown' }));
    const ok = await p.setDone(point.id, done).catch(() => false);
    if (!ok) {
      setPoints((list) => list.map((x) => (x.id === point.id ? { ...x, doneAt: point.doneAt } : x)));
      setPhase((ph) => ({ ...ph, [point.id]: 'shown' }));
      setError(p.strings.tickFailed);
      return;
    }
    p.onTicked?.(point.id, doneAt);
  };

  const s = p.strings;
  const isFolded = (x: RecapPoint) => !!x.doneAt && phase[x.id] === 'folded';
  const row = (x: RecapPoint) => {
    const t = parsePointText(x.text);
    return (
      <li key={x.id} className="vt-recap-point" data-done={x.doneAt ? 'true' : 'false'} data-phase={phase[x.id] ?? 'shown'}>
        <button type="button" className="vt-recap-tick" role="checkbox" aria-checked={!!x.doneAt} aria-label={x.doneAt ? s.markOpen : s.markDone} onClick={() => void tick(x)} />
        <span className="vt-recap-text">
          {renderInline(t.inline, p.openLink)}
          {t.hypothesis ? <span className="vt-recap-hypothesis">{s.hypothesis}</span> : null}
          {t.status ? (
            <span className="vt-recap-status" data-kind={t.status.kind}>
              {t.status.word}
            </span>
          ) : null}
        </span>
      </li>
    );
  };

  const plan = points.filter((x) => x.blockKey === 'nextPlan');
  const agreed = points.filter((x) => x.blockKey === 'agreements');
  const headings = p.headings ?? null;
  const byId = new Map(points.map((x) => [x.id, x]));
  const list = (items: RecapPoint[], withHeadings: boolean) => {
    const open = items.filter((x) => !isFolded(x));
    if (!withHeadings || !headings) return open.map(row);
    const rows = interleave(
      items.map((x) => x.id),
      headings,
    );
    const out: ReactNode[] = [];
    rows.forEach((r, i) => {
      if (r.kind === 'point') {
        const x = byId.get(r.pointId);
        if (x && !isFolded(x)) out.push(row(x));
        return;
      }
      const h = headings.find((y) => y.id === r.headingId);
      const next = rows[i + 1];
      // A heading with nothing after it before the next heading is an empty slot.
      if (!h || h.text === '' || (next && next.kind === 'heading')) return;
      out.push(
        <li key={`h-${h.id}`} className="vt-recap-heading" role="presentation">
          {h.text}
        </li>,
      );
    });
    return out;
  };
  const folded = points.filter(isFolded);

  return (
    <section className="vt-recap-card" aria-label={recapLead(p.recap, s, p.locale)}>
      <p className="vt-recap-lead">
        {recapLead(p.recap, s, p.locale)}
        {p.recap.demo ? <span className="vt-recap-demo">{s.demo}</span> : null}
      </p>
      {plan.length > 0 ? (
        <>
          <h3 className="vt-recap-block">{s.forToday}</h3>
          <ul>{list(plan, false)}</ul>
        </>
      ) : null}
      {agreed.length > 0 ? (
        <>
          <h3 className="vt-recap-block">{s.agreed}</h3>
          <ul>{list(agreed, true)}</ul>
        </>
      ) : null}
      {folded.length > 0 ? (
        <div className="vt-recap-fold">
          <button type="button" aria-expanded={foldOpen} onClick={() => setFoldOpen((o) => !o)} data-count={folded.length}>
            {s.doneFold(folded.length)}
          </button>
          {foldOpen ? <ul>{folded.map(row)}</ul> : null}
        </div>
      ) : null}
      {error ? (
        <p className="vt-recap-error" role="alert">
          {error}
        </p>
      ) : null}
      <div className="vt-recap-actions">
        {!p.inline ? (
          <button type="button" className="vt-button vt-button-ghost" onClick={() => p.openNote(p.recap.sessionId)}>
            {s.openNote}
          </button>
        ) : null}
        {points.length > 0 ? (
          <button type="button" className="vt-button vt-button-ghost" onClick={() => p.ask(s.askBefore)}>
            {s.askBefore}
          </button>
        ) : null}
      </div>
    </section>
  );
}
