// Work summary: four tiles with their change; an opened tile shows its figure by week or month.
import { useState } from 'react';
import type { Strings } from '@/i18n';
import { SegmentedControl } from '@/ui/SegmentedControl';
import type { PeriodInsights } from '../lib/aggregate';
import { type WorkFigure, change, chartMean } from '../lib/view';
import { BarChart, formatChange, formatNumber, shortDate } from './parts';

const FIGURES: Array<{ figure: WorkFigure; places: number }> = [
  { figure: 'hoursPerWeek', places: 1 },
  { figure: 'sessions', places: 0 },
  { figure: 'avgMinutes', places: 0 },
  { figure: 'clients', places: 0 },
];

export function WorkBlock({ p, strings, locale }: { p: PeriodInsights; strings: Strings; locale: string }) {
  const S = strings.insights;
  const [open, setOpen] = useState<WorkFigure | null>(null);
  const [by, setBy] = useState<'week' | 'month'>('week');
  const shown = (figure: WorkFigure, v: number) => {
    const n = formatNumber(locale, v, figure === 'hoursPerWeek' ? 1 : 0);
    return figure === 'hoursPerWeek' ? S.hours(n) : figure === 'avgMinutes' ? S.minutes(n) : n;
  };
  const opened = FIGURES.find((f) => f.figure === open);
  const buckets = by === 'week' ? p.work.weeks : p.work.months;
  return (
    <section className="vt-ins-block" data-testid="insights-work">
      <div className="vt-ins-tiles">
        {FIGURES.map(({ figure, places }) => (
          <button
            key={figure}
            type="button"
            className="vt-ins-tile"
            aria-pressed={open === figure}
            data-testid={`insights-tile-${figure}`}
            onClick={() => setOpen(open === figure ? null : figure)}
          >
            <span className="vt-ins-tile-label">{S.tiles[figure]}</span>
            <span className="vt-ins-tile-value">{shown(figure, p.work[figure])}</span>
            {p.previous ? <span className="vt-ins-tile-change">{formatChange(locale, change(p.work[figure], p.previous[figure], places), places, S.asBefore)}</span> : null}
          </button>
        ))}
      </div>
      {opened ? (
        <div className="vt-ins-tile-chart" data-testid="insights-tile-chart">
          <SegmentedControl
            value={by}
            onChange={setBy}
            label={S.tiles[opened.figure]}
            options={[
              { value: 'week', label: S.byWeek },
              { value: 'month', label: S.byMonth },
            ]}
          />
          <BarChart
            bars={buckets.map((b) => ({ key: b.from, label: shortDate(locale, b.from), value: b[opened.figure], partial: b.partial, title: `${shortDate(locale, b.from)}: ${shown(opened.figure, b[opened.figure])}` }))}
            mean={chartMean(buckets, opened.figure)}
            meanLabel={S.average(shown(opened.figure, chartMean(buckets, opened.figure)))}
          />
        </div>
      ) : null}
    </section>
  );
}
