// The Statistics tab: period chips, tiles with change badges and charts, the funnel, sources,
// missed requests, taps and the audience of the public site.
import type { SupabaseClient } from '@supabase/supabase-js';
import { Copy } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import type { Locale, Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { Skeleton } from '@/ui/Skeleton';
import { loadStatsReport } from '../api/siteStats';
import {
  type Chart,
  type Metric,
  PERIODS,
  type Period,
  type StatsReport,
  changeBadge,
  chartOf,
  clickRows,
  countryRows,
  flagOf,
  funnel,
  heatMap,
  phoneShare,
  replyLate,
  replyTime,
  sourceRows,
} from '../lib/stats';

export interface StatsTabProps {
  strings: Strings;
  locale: Locale;
  client: SupabaseClient;
  /** Copies the site's address; absent without an address. */
  onCopyLink?: () => void;
  onOpenSchedule: () => void;
  onEvent: (name: string, props?: Record<string, unknown>) => void;
}

type State = { kind: 'loading' } | { kind: 'failed' } | { kind: 'ready'; report: StatsReport };

const dayMonth = (locale: Locale, key: string, withDay = true) =>
  new Intl.DateTimeFormat(locale, { ...(withDay ? { day: 'numeric' } : {}), month: 'short', timeZone: 'UTC' }).format(new Date(`${key}T00:00:00Z`));

function regionName(locale: Locale, code: string): string {
  try {
    return new Intl.DisplayNames([locale], { type: 'region' }).of(code.toUpperCase()) ?? code;
  } catch {
    return code;
  }
}

export function StatsTab(p: StatsTabProps) {
  const S = p.strings.site.stats;
  const { client, onEvent } = p;
  const [period, setPeriod] = useState<Period>(30);
  const [state, setState] = useState<State>({ kind: 'loading' });
  const [open, setOpen] = useState<Metric | null>(null);

  const load = useCallback(
    async (days: Period) => {
      setState({ kind: 'loading' });
      const r = await loadStatsReport(client, days);
      setState(r.ok ? { kind: 'ready', report: r.value } : { kind: 'failed' });
    },
    [client],
  );
  useEffect(() => {
    void load(period);
  }, [load, period]);

  const choose = (days: Period) => {
    setPeriod(days);
    onEvent('site_stats_period_changed', { days });
  };
  const report = state.kind === 'ready' ? state.report : null;

  return (
    <div className="vt-create-stack" data-testid="site-stats" data-state={state.kind}>
      <div className="vt-site-actions">
        <SegmentedControl value={String(period)} label={p.strings.site.editor.tabs.stats} onChange={(v) => choose(Number(v) as Period)} options={PERIODS.map((d) => ({ value: String(d), label: S.periods[d] }))} />
        {report ? <span className="vt-site-label" data-testid="stats-range">{S.range(dayMonth(p.locale, report.from), dayMonth(p.locale, report.to))}</span> : null}
      </div>
      {state.kind === 'loading' ? (
        <div className="vt-create-stack" aria-busy="true">
          <Skeleton style={{ height: 96 }} />
          <Skeleton style={{ height: 200 }} />
        </div>
      ) : null}
      {state.kind === 'failed' ? (
        <div className="vt-site-empty" role="alert" data-testid="stats-failed">
          <span>{S.loadFailed}</span>
          <Button size="small" onClick={() => void load(period)}>
            {S.retry}
          </Button>
        </div>
      ) : null}
      {report ? <Report {...p} report={report} period={period} open={open} onOpen={(m) => setOpen(open === m ? null : m)} /> : null}
    </div>
  );
}

function Report(p: StatsTabProps & { report: StatsReport; period: Period; open: Metric | null; onOpen: (m: Metric) => void }) {
  const S = p.strings.site.stats;
  const { report: r, period } = p;
  const compared = period === 7 ? S.comparedWeek : S.comparedDays(period);
  const tiles: { metric: Metric; title: string; value: number; before: number; sub: string }[] = [
    { metric: 'views', title: S.views, value: r.total.views, before: r.previous.views, sub: S.people(r.total.visitors) },
    { metric: 'requests', title: S.requests, value: r.total.requests, before: r.previous.requests, sub: S.messengerTaps(r.total.messengers) },
    { metric: 'clients', title: S.clients, value: r.total.clients, before: r.previous.clients, sub: S.clientsSub },
  ];
  const steps = funnel(r.total);
  const sources = sourceRows(r.sources);
  const clicks = clickRows(r.clicks);
  return (
    <>
      <div className="vt-site-tiles">
        {tiles.map((t) => {
          const badge = changeBadge(t.value, t.before, t.metric === 'views');
          return (
            <button
              key={t.metric}
              type="button"
              className="vt-site-tile"
              disabled={!r.hasVisits}
              aria-pressed={p.open === t.metric}
              onClick={() => p.onOpen(t.metric)}
              data-testid={`stats-tile-${t.metric}`}
            >
              <span className="vt-site-label">{t.title}</span>
              {r.hasVisits ? (
                <>
                  <strong className="vt-site-tile-value">{t.value}</strong>
                  <span className={`vt-site-badge vt-site-badge-${badge.tone}`} title={compared} data-testid={`stats-badge-${t.metric}`}>
                    {badge.text}
                  </span>
                  <span className="vt-site-label">{t.sub}</span>
                </>
              ) : (
                <span className="vt-site-label">{S.noData}</span>
              )}
            </button>
          );
        })}
      </div>
      {!r.hasVisits ? (
        <div className="vt-site-empty" data-testid="stats-no-visits">
          <strong>{S.noVisitsTitle}</strong>
          <span>{S.noVisitsBody}</span>
          {p.onCopyLink ? (
            <Button size="small" variant="outline" onClick={p.onCopyLink}>
              <Copy size={14} aria-hidden="true" /> {S.copyLink}
            </Button>
          ) : null}
        </div>
      ) : null}
      {r.hasVisits && p.open ? <BarChart strings={p.strings} locale={p.locale} chart={chartOf(r.days, p.open, period)} /> : null}

      <section className="vt-site-card" data-testid="stats-funnel">
        <h3 className="vt-site-card-title">{S.funnelTitle}</h3>
        {steps.map((s) => (
          <div key={s.key} className="vt-site-funnel-step" data-worst={s.worst || undefined}>
            <span>{S.steps[s.key]}</span>
            <div className="vt-site-bar-track">
              <div className="vt-site-bar" style={{ width: `${s.width}%` }} />
            </div>
            <strong>{s.value}</strong>
            <span className="vt-site-label">{s.worst ? S.worstShare(s.share) : `${s.share}%`}</span>
            {s.worst ? <span className="vt-site-warn">{S.worst}</span> : null}
          </div>
        ))}
        {r.total.messengers > 0 ? <p className="vt-site-label">{S.messengers(r.total.messengers)}</p> : null}
      </section>

      {sources.length > 0 ? (
        <section className="vt-site-card" data-testid="stats-sources">
          <h3 className="vt-site-card-title">{S.sourcesTitle}</h3>
          <table className="vt-site-table">
            <thead>
              <tr>
                <th>{S.sourceCols.source}</th>
                <th>{S.sourceCols.views}</th>
                <th>{S.sourceCols.requests}</th>
                <th>{S.sourceCols.clients}</th>
              </tr>
            </thead>
            <tbody>
              {sources.map((s) => (
                <tr key={s.key}>
                  <td>{S.sources[s.key] ?? s.key}</td>
                  <td>
                    <span className="vt-site-bar" style={{ display: 'inline-block', width: s.bar, height: 6 }} /> {s.views}
                  </td>
                  <td>{s.requests}</td>
                  <td>{s.clients}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      ) : null}

      <Missed {...p} />

      {clicks.length > 0 ? (
        <section className="vt-site-card" data-testid="stats-taps">
          <h3 className="vt-site-card-title">{S.tapsTitle}</h3>
          {clicks.map((c) => (
            <div key={c.key} className="vt-site-funnel-step">
              <span>{S.clicks[c.key] ?? c.key}</span>
              <div className="vt-site-bar-track">
                <div className="vt-site-bar" style={{ width: `${c.share * 100}%` }} />
              </div>
              <strong>{c.count}</strong>
            </div>
          ))}
        </section>
      ) : null}

      {r.total.views > 0 ? <Audience strings={p.strings} locale={p.locale} report={r} /> : null}
      <p className="vt-site-label">{S.footer}</p>
    </>
  );
}

function Missed(p: StatsTabProps & { report: StatsReport }) {
  const S = p.strings.site.stats;
  const { total, response } = p.report;
  const time = (hours: number) => {
    const t = replyTime(hours);
    return t.unit === 'minutes' ? S.minutes(t.value) : S.hours(t.value);
  };
  return (
    <section className="vt-site-card" data-testid="stats-missed">
      <h3 className="vt-site-card-title">{S.missedTitle}</h3>
      {total.expired > 0 ? (
        <p>
          <strong>{S.expired(total.expired)}</strong> <span className="vt-site-label">{S.expiredBody}</span>
        </p>
      ) : (
        <p>{S.allAnswered}</p>
      )}
      {response.decided > 0 && response.avgHours !== null ? (
        <p data-testid="stats-reply">
          {S.replyIn(time(response.avgHours))}{' '}
          <span className={replyLate(response) ? 'vt-site-warn' : 'vt-site-label'}>{response.promisedHours > 0 ? S.promise(time(response.promisedHours)) : S.noPromise}</span>{' '}
          <Button size="small" variant="ghost" onClick={p.onOpenSchedule}>
            {S.change}
          </Button>
        </p>
      ) : null}
      {total.noSlots > 0 ? (
        <p>
          <strong>{S.noSlots(total.noSlots)}</strong> <span className="vt-site-label">{S.noSlotsBody}</span>{' '}
          <Button size="small" variant="ghost" onClick={p.onOpenSchedule}>
            {S.openSchedule}
          </Button>
        </p>
      ) : null}
    </section>
  );
}

const CHART_W = 560;
const CHART_H = 160;

/** Bars of a tile's chart with the average line; partial weeks are drawn faded. */
function BarChart(p: { strings: Strings; locale: Locale; chart: Chart }) {
  const S = p.strings.site.stats;
  const { buckets, average, top, unit, singleDayLabels } = p.chart;
  const slot = CHART_W / Math.max(1, buckets.length);
  const y = (v: number) => (top > 0 ? CHART_H - (v / top) * CHART_H : CHART_H);
  const label = (first: string, last: string) =>
    singleDayLabels || first === last ? dayMonth(p.locale, first) : `${dayMonth(p.locale, first)}–${dayMonth(p.locale, last)}`;
  const avg = Number.isInteger(average) ? String(average) : average.toFixed(1);
  return (
    <figure className="vt-site-card" data-testid="stats-chart" data-unit={unit}>
      <svg viewBox={`0 0 ${CHART_W} ${CHART_H + 20}`} width="100%" role="img" aria-label={unit === 'day' ? S.perDay(avg) : S.perWeek(avg)}>
        {buckets.map((b, i) => (
          <g key={b.first} data-testid="stats-bar" data-partial={b.partial || undefined}>
            <rect x={i * slot + slot * 0.15} y={y(b.value)} width={slot * 0.7} height={CHART_H - y(b.value)} fill="currentColor" opacity={b.partial ? 0.35 : 0.8} />
            <text x={i * slot + slot / 2} y={CHART_H + 14} fontSize="10" textAnchor="middle">
              {label(b.first, b.last)}
            </text>
          </g>
        ))}
        <line x1={0} x2={CHART_W} y1={y(average)} y2={y(average)} stroke="currentColor" strokeDasharray="4 4" />
      </svg>
      <figcaption className="vt-site-label" data-testid="stats-average">
        {unit === 'day' ? S.perDay(avg) : S.perWeek(avg)}
      </figcaption>
    </figure>
  );
}

function Audience(p: { strings: Strings; locale: Locale; report: StatsReport }) {
  const S = p.strings.site.stats;
  const phone = phoneShare(p.report.devices);
  const cells = heatMap(p.report.hours);
  return (
    <section className="vt-site-card" data-testid="stats-audience">
      <h3 className="vt-site-card-title">{S.audienceTitle}</h3>
      <ul className="vt-site-list">
        {countryRows(p.report.countries).map((c) => (
          <li key={c.key || 'other'}>
            {c.key ? `${flagOf(c.key)} ${regionName(p.locale, c.key)}` : S.otherCountries} <strong>{c.views}</strong>
          </li>
        ))}
      </ul>
      <p>
        {S.phone(phone)} · {S.computer(p.report.devices.mobile + p.report.devices.desktop > 0 ? 100 - phone : 0)}
      </p>
      <h4 className="vt-site-label">{S.whenTitle}</h4>
      <table className="vt-site-heat" data-testid="stats-heat">
        <tbody>
          {cells.map((row, d) => (
            <tr key={S.weekdays[d]}>
              <th scope="row">{S.weekdays[d]}</th>
              {row.map((c, s) => (
                <td key={s} data-level={c.level} title={`${S.cellViews(c.views)}\n${S.cellTime(S.weekdaysLong[d], s * 3)}`} />
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}
