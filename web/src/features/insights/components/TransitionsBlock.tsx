// Recurring transitions: what the therapist does right after a client voices a feeling.
import { useState } from 'react';
import type { Strings } from '@/i18n';
import type { PeriodInsights, Transitions } from '../lib/aggregate';
import type { Mark } from '../lib/marks';
import { type GridColumn, type GridRow, cellTint, transitionGrid } from '../lib/view';
import { Examples } from './Examples';
import { Block, shortDate } from './parts';

const COLUMNS: GridColumn[] = ['feeling', 'thought', 'details', 'other'];

export function TransitionsBlock(props: { p: PeriodInsights; clientId: string | null; strings: Strings; locale: string; nameOf: (id: string | null) => string; onMark: (m: Mark, reject: boolean) => Promise<boolean> }) {
  const { p, strings, locale, nameOf } = props;
  const S = strings.insights;
  const [cell, setCell] = useState<{ row: GridRow['theme']; col: GridColumn } | null>(null);
  const mine = props.clientId ? p.transitionsByClient.find((c) => c.clientId === props.clientId) : null;
  const t: Transitions = mine ?? p.transitions;
  const rows = transitionGrid(t, !!mine);
  const values = rows.flatMap((r) => (r.counts ? [] : COLUMNS.map((c) => r.cells[c])));
  const min = values.length ? Math.min(...values) : 0;
  const max = values.length ? Math.max(...values) : 0;
  const chosen = cell ? rows.find((r) => r.theme === cell.row) : null;
  const explain = (r: GridRow, col: GridColumn) => {
    const topic = S.themeTopic[r.theme];
    return r.counts ? S.cellCount(topic, r.cells[col], r.pairs, S.moveText[col]) : S.cellShare(topic, r.cells[col], S.moveText[col]);
  };
  const moments = cell
    ? t.examples.filter((e) => (cell.row === 'all' || e.theme === cell.row) && (cell.col === 'other' ? !['feeling', 'thought', 'details'].includes(e.move) : e.move === cell.col)).slice(0, 3)
    : [];
  return (
    <Block id="transitions" title={S.transitionsTitle} subtitle={S.transitionsSub} state={p.readiness.transitions} strings={strings}>
      <table className="vt-ins-grid">
        <thead>
          <tr>
            <th scope="col" />
            {COLUMNS.map((c) => (
              <th key={c} scope="col">
                {S.columns[c]}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((r) => (
            <tr key={r.theme}>
              <th scope="row">{S.themes[r.theme]}</th>
              {COLUMNS.map((c) => (
                <td key={c}>
                  <button
                    type="button"
                    className="vt-ins-cell"
                    aria-pressed={cell?.row === r.theme && cell.col === c}
                    aria-label={explain(r, c)}
                    style={{ background: `color-mix(in srgb, var(--vt-primary) ${r.counts ? 4 : cellTint(r.cells[c], min, max)}%, transparent)` }}
                    onClick={() => setCell(cell?.row === r.theme && cell.col === c ? null : { row: r.theme, col: c })}
                  >
                    {r.counts ? r.cells[c] : `${r.cells[c]}%`}
                  </button>
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
      {chosen && cell ? (
        <div className="vt-ins-card" data-testid="insights-cell">
          <p>{explain(chosen, cell.col)}</p>
          <Examples
            strings={strings}
            onMark={props.onMark}
            quotes={moments.map((m) => ({ sessionId: m.sessionId, key: m.key, time: m.time, text: [m.client, m.you].filter(Boolean).join(' — '), who: nameOf(m.clientId), date: shortDate(locale, m.date) }))}
          />
        </div>
      ) : null}
    </Block>
  );
}
