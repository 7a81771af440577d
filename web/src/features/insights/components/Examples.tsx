// Example quotes with hide; the ones hidden while the view is open can be restored.
import { useState } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import type { Mark } from '../lib/marks';

export type Quote = { sessionId: string; key: string; time: string; text: string; who: string; date: string };

export function Examples({ quotes, strings, onMark }: { quotes: Quote[]; strings: Strings; onMark: (mark: Mark, reject: boolean) => Promise<boolean> }) {
  const S = strings.insights;
  const [hidden, setHidden] = useState<Quote[]>([]);
  const id = (q: Quote) => `${q.sessionId}:${q.key}`;
  const hide = async (q: Quote) => {
    setHidden((h) => [...h, q]);
    if (!(await onMark({ sessionId: q.sessionId, exampleKey: q.key }, true))) setHidden((h) => h.filter((x) => id(x) !== id(q)));
  };
  const restore = async (q: Quote) => {
    setHidden((h) => h.filter((x) => id(x) !== id(q)));
    if (!(await onMark({ sessionId: q.sessionId, exampleKey: q.key }, false))) setHidden((h) => [...h, q]);
  };
  const hiddenIds = new Set(hidden.map(id));
  const shown = quotes.filter((q) => !hiddenIds.has(id(q)));
  return (
    <div className="vt-ins-examples" data-testid="insights-examples">
      {shown.length === 0 && hidden.length === 0 ? <p className="vt-ins-note">{S.noExamples}</p> : null}
      <ul>
        {shown.map((q) => (
          <li key={id(q)} className="vt-ins-example" data-testid="insights-example" data-key={q.key}>
            <blockquote>{q.text}</blockquote>
            <span className="vt-ins-example-meta">
              {q.who} · {q.date} · {q.time}
            </span>
            <Button size="small" variant="ghost" onClick={() => void hide(q)}>
              {S.hide}
            </Button>
          </li>
        ))}
        {hidden.map((q) => (
          <li key={id(q)} className="vt-ins-example" data-hidden="true" data-testid="insights-example-hidden" data-key={q.key}>
            <span className="vt-ins-example-meta">
              {S.hidden} · {q.who} · {q.time}
            </span>
            <Button size="small" variant="ghost" onClick={() => void restore(q)}>
              {S.restore}
            </Button>
          </li>
        ))}
      </ul>
    </div>
  );
}
