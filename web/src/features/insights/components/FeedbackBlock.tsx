// "Client feedback": answers, the helps mean, finished courses, four scales, the monthly trend and comments.
import { useEffect, useRef, useState } from 'react';
import { type Strings, formatTemplate } from '@/i18n';
import { track } from '@/analytics';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Skeleton } from '@/ui/Skeleton';
import type { FeedbackComment, FeedbackSummary } from '../lib/feedback';
import { offersSixMonths, scaleWidths, trendBars } from '../lib/feedbackView';
import type { PeriodId } from '../lib/types';
import { roundHalfEven } from '../lib/round';
import { change } from '../lib/view';
import { formatChange, formatNumber } from './parts';

export interface FeedbackSource {
  load: (period: PeriodId) => Promise<FeedbackSummary>;
  hide: (id: string) => Promise<boolean>;
}

const monthLabel = (locale: string, ym: string) => new Intl.DateTimeFormat(locale, { month: 'short', timeZone: 'UTC' }).format(new Date(`${ym}-01T00:00:00Z`));

export function FeedbackBlock(props: { strings: Strings; locale: string; period: PeriodId; source: FeedbackSource; onPeriod: (p: PeriodId) => void; onOpenLink: () => void }) {
  const { strings, locale, period, source } = props;
  const S = strings.insights.feedback;
  const [byPeriod, setByPeriod] = useState<Partial<Record<PeriodId, FeedbackSummary | 'failed'>>>({});
  const [attempt, setAttempt] = useState(0);
  const viewed = useRef(new Set<PeriodId>());
  const shown = byPeriod[period];

  useEffect(() => {
    if (shown) return;
    let live = true;
    source.load(period).then(
      (s) => live && setByPeriod((m) => ({ ...m, [period]: s })),
      () => live && setByPeriod((m) => ({ ...m, [period]: 'failed' })),
    );
    return () => {
      live = false;
    };
  }, [source, period, shown, attempt]);

  useEffect(() => {
    if (!shown || shown === 'failed' || viewed.current.has(period)) return;
    viewed.current.add(period);
    track('insights_feedback_viewed', { state: shown.state, period });
  }, [shown, period]);

  const drop = (id: string) =>
    setByPeriod((m) => {
      const next: typeof m = {};
      for (const [k, v] of Object.entries(m) as Array<[PeriodId, FeedbackSummary | 'failed']>) {
        next[k] = v !== 'failed' && v.state === 'full' ? { ...v, helps: v.helps.filter((c) => c.id !== id), hinders: v.hinders.filter((c) => c.id !== id) } : v;
      }
      return next;
    });
  const hide = async (c: FeedbackComment) => {
    const ok = await source.hide(c.id).catch(() => false);
    if (ok) drop(c.id);
    else showToast({ color: 'critical', message: S.hideFailed });
  };

  let body;
  if (!shown) body = <Skeleton style={{ height: 120 }} />;
  else if (shown === 'failed')
    body = (
      <div className="vt-ins-gate">
        <p>{S.loadFailed}</p>
        <Button
          size="small"
          variant="outline"
          onClick={() => {
            setByPeriod((m) => ({ ...m, [period]: undefined }));
            setAttempt((n) => n + 1);
          }}
        >
          {S.retry}
        </Button>
      </div>
    );
  else if (shown.state === 'empty')
    body = (
      <div className="vt-ins-gate" data-testid="insights-feedback-empty">
        <p>
          <strong>{S.emptyTitle}</strong> {S.emptyBody}
        </p>
        <Button size="small" variant="outline" onClick={props.onOpenLink}>
          {S.getLink}
        </Button>
      </div>
    );
  else if (shown.state === 'below')
    body = (
      <div className="vt-ins-gate" data-testid="insights-feedback-below">
        <p>
          <strong>{S.belowTitle}</strong> {S.belowBody}
        </p>
        <div className="vt-ins-actions">
          <Button size="small" variant="outline" onClick={props.onOpenLink}>
            {S.share}
          </Button>
          {offersSixMonths(shown, period) ? (
            <Button size="small" variant="ghost" onClick={() => props.onPeriod('6m')} data-testid="insights-feedback-six">
              {S.sixMonths}
            </Button>
          ) : null}
        </div>
      </div>
    );
  else {
    const bars = trendBars(shown.trend);
    body = (
      <>
        <div className="vt-ins-tiles">
          <div className="vt-ins-tile" data-testid="insights-feedback-answers">
            <span className="vt-ins-tile-label">{S.answers}</span>
            <span className="vt-ins-tile-value">{formatNumber(locale, shown.total)}</span>
            {shown.prevTotal !== null ? <span className="vt-ins-tile-change">{formatChange(locale, change(shown.total, shown.prevTotal, 0), 0, strings.insights.asBefore)}</span> : null}
          </div>
          <div className="vt-ins-tile">
            <span className="vt-ins-tile-label">{S.helps}</span>
            <span className="vt-ins-tile-value">{shown.helpsMean === null ? '—' : formatTemplate(S.outOf5, { value: formatNumber(locale, roundHalfEven(shown.helpsMean, 1), 1) })}</span>
          </div>
          <div className="vt-ins-tile">
            <span className="vt-ins-tile-label">{S.ended}</span>
            <span className="vt-ins-tile-value">{formatTemplate(S.endedValue, { ended: shown.ended, total: shown.total })}</span>
          </div>
        </div>
        {shown.summary ? (
          <p className="vt-ins-sub" lang={shown.summary.locale || undefined}>
            <strong>{S.summary}:</strong> {shown.summary.text}
          </p>
        ) : null}
        <div className="vt-ins-fb-scales">
          {shown.scales.map((sc, i) => (
            <div key={i} className="vt-ins-fb-scale" data-testid="insights-feedback-scale">
              <span>{S.scales[i]}</span>
              <div className="vt-ins-fb-bar" role="img" aria-label={`${S.scales[i]}: ${sc.counts.join(' / ')}`}>
                {scaleWidths(sc).map((w, k) => (w > 0 ? <span key={k} className={`vt-ins-fb-seg vt-ins-fb-seg-${k + 1}`} style={{ width: `${w}%` }} /> : null))}
              </div>
              <span className="vt-ins-fb-mean">{sc.mean === null ? '—' : formatNumber(locale, roundHalfEven(sc.mean, 1), 1)}</span>
            </div>
          ))}
        </div>
        {bars.length ? (
          <div>
            <h3>{S.trend}</h3>
            <div className="vt-ins-fb-trend">
              {bars.map((b) => (
                <div key={b.month} className="vt-ins-fb-month" data-few={b.few || undefined} title={b.few ? S.few : undefined}>
                  <div className="vt-ins-fb-col">
                    <span style={{ height: `${b.height * 100}%` }} />
                  </div>
                  <span>{monthLabel(locale, b.month)}</span>
                </div>
              ))}
            </div>
          </div>
        ) : null}
        <Comments title={S.hinders} list={shown.hinders} hideLabel={S.hide} onHide={hide} testId="insights-feedback-hinders" />
        <Comments title={S.helpsComments} list={shown.helps} hideLabel={S.hide} onHide={hide} testId="insights-feedback-helps" />
      </>
    );
  }
  return (
    <section className="vt-ins-block" data-testid="insights-feedback" aria-labelledby="ins-feedback-title">
      <header className="vt-ins-block-head">
        <h2 id="ins-feedback-title">{S.title}</h2>
      </header>
      {body}
    </section>
  );
}

function Comments({ title, list, hideLabel, onHide, testId }: { title: string; list: FeedbackComment[]; hideLabel: string; onHide: (c: FeedbackComment) => void; testId: string }) {
  if (!list.length) return null;
  return (
    <div data-testid={testId}>
      <h3>{title}</h3>
      <ul className="vt-ins-fb-comments">
        {list.map((c) => (
          <li key={c.id}>
            <span>{c.text}</span>
            <Button size="small" variant="ghost" onClick={() => onHide(c)}>
              {hideLabel}
            </Button>
          </li>
        ))}
      </ul>
    </div>
  );
}
