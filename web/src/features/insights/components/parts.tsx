// Pieces every insights block uses: the frame with its locked and pending states, and the bar chart.
import type { ReactNode } from 'react';
import type { Strings } from '@/i18n';
import type { BlockState } from '../lib/aggregate';
import { chartTop } from '../lib/view';

export function Progress({ value, max, label }: { value: number; max: number; label?: string }) {
  const pct = max > 0 ? Math.min(100, (100 * value) / max) : 0;
  return (
    <div className="vt-ins-progress" role="progressbar" aria-valuemin={0} aria-valuemax={max} aria-valuenow={value} aria-label={label}>
      <div className="vt-ins-progress-fill" style={{ width: `${pct}%` }} />
    </div>
  );
}

export function Block(props: { id: string; title: string; subtitle?: ReactNode; state?: BlockState; strings: Strings; children?: ReactNode; aside?: ReactNode }) {
  const S = props.strings.insights;
  const st = props.state ?? { state: 'ready' as const };
  return (
    <section className="vt-ins-block" data-testid={`insights-${props.id}`} data-state={st.state} aria-labelledby={`ins-${props.id}-title`}>
      <header className="vt-ins-block-head">
        <div>
          <h2 id={`ins-${props.id}-title`}>{props.title}</h2>
          {st.state === 'ready' && props.subtitle ? <p className="vt-ins-sub">{props.subtitle}</p> : null}
        </div>
        {st.state === 'ready' ? props.aside : null}
      </header>
      {st.state === 'locked' ? (
        <div className="vt-ins-gate">
          <p>{S.locked(st.need, st.now)}</p>
          <Progress value={st.now} max={st.need} />
        </div>
      ) : st.state === 'pending' ? (
        <div className="vt-ins-gate">
          <p>{S.pending(st.done, st.total)}</p>
          <Progress value={st.done} max={st.total} />
        </div>
      ) : (
        props.children
      )}
    </section>
  );
}

export type Bar = { key: string; label: string; value: number; partial?: boolean; accent?: number; onClick?: () => void; title?: string };

const W = 560;
const H = 160;
const PAD_BOTTOM = 22;

/** Bars scaled to room above the largest; an optional dashed mean line; `accent` fills part of a bar. */
export function BarChart({ bars, mean, meanLabel, top, testId }: { bars: Bar[]; mean?: number; meanLabel?: string; top?: number; testId?: string }) {
  const max = top ?? chartTop(bars.map((b) => b.value));
  const plot = H - PAD_BOTTOM;
  const y = (v: number) => (max > 0 ? plot - (plot * v) / max : plot);
  const slot = bars.length ? W / bars.length : W;
  const width = Math.max(2, Math.min(36, slot * 0.6));
  const every = Math.max(1, Math.ceil(bars.length / 12));
  return (
    <svg className="vt-ins-chart" viewBox={`0 0 ${W} ${H}`} role="img" aria-label={meanLabel} data-testid={testId}>
      <line x1={0} x2={W} y1={plot} y2={plot} className="vt-ins-axis" />
      {bars.map((b, i) => {
        const x = i * slot + (slot - width) / 2;
        const top = y(b.value);
        const body = (
          <g key={b.key} data-partial={b.partial ? 'true' : undefined} className={b.onClick ? 'vt-ins-bar-open' : undefined}>
            <title>{b.title ?? `${b.label}: ${b.value}`}</title>
            <rect x={x} y={top} width={width} height={Math.max(0, plot - top)} rx={3} className="vt-ins-bar" />
            {b.accent ? <rect x={x} y={y(b.accent)} width={width} height={Math.max(0, plot - y(b.accent))} rx={3} className="vt-ins-bar-accent" /> : null}
            {i % every === 0 ? (
              <text x={x + width / 2} y={H - 6} textAnchor="middle" className="vt-ins-tick">
                {b.label}
              </text>
            ) : null}
          </g>
        );
        return b.onClick ? (
          <a
            key={b.key}
            role="button"
            tabIndex={0}
            aria-label={b.title ?? b.label}
            onClick={b.onClick}
            onKeyDown={(e) => {
              if (e.key === 'Enter' || e.key === ' ') {
                e.preventDefault();
                b.onClick?.();
              }
            }}
          >
            {body}
          </a>
        ) : (
          body
        );
      })}
      {mean != null && bars.length ? (
        <g>
          <line x1={0} x2={W} y1={y(mean)} y2={y(mean)} className="vt-ins-mean" />
          {meanLabel ? (
            <text x={W - 4} y={y(mean) - 4} textAnchor="end" className="vt-ins-mean-label">
              {meanLabel}
            </text>
          ) : null}
        </g>
      ) : null}
    </svg>
  );
}

export function formatNumber(locale: string, n: number, places = 0): string {
  return new Intl.NumberFormat(locale, { maximumFractionDigits: places, minimumFractionDigits: 0 }).format(n);
}

/** A change against the previous period: signed, or "as before". */
export function formatChange(locale: string, d: number, places: number, asBefore: string): string {
  if (d === 0) return asBefore;
  return `${d > 0 ? '+' : '−'}${formatNumber(locale, Math.abs(d), places)}`;
}

/** "3 Nov" style dates of a "YYYY-MM-DD" key, in UTC. */
export function shortDate(locale: string, key: string): string {
  return new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short', timeZone: 'UTC' }).format(new Date(`${key}T00:00:00Z`));
}
