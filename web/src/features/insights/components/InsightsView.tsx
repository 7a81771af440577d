// The insights view of the main window: loading, start state, period chips and the blocks.
import { useEffect, useMemo, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { LineChart } from 'lucide-react';
import type { Strings } from '@/i18n';
import { track } from '@/analytics';
import { useFlagOn, useFlagValue } from '@/analytics/flags';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { Skeleton } from '@/ui/Skeleton';
import { InsightsError, type SkillsSource, cloudSkills, hideFeedback, loadFeedback } from '../api/service';
import { type InsightsPreview, previewData } from '../api/previewSource';
import { MONTHS_OF } from '../lib/feedbackView';
import { defaultPeriod, startState } from '../lib/aggregate';
import type { Mark } from '../lib/marks';
import { skillsFromSwitch } from '../lib/skills';
import { PERIODS, type PeriodId } from '../lib/types';
import { DialogueBlock } from './DialogueBlock';
import { FeedbackBlock, type FeedbackSource } from './FeedbackBlock';
import { Progress, shortDate } from './parts';
import { SkillsBlock } from './SkillsBlock';
import { SpeechBlock } from './SpeechBlock';
import { TransitionsBlock } from './TransitionsBlock';
import { type InsightsDataSource, cloudInsights, useInsights } from './useInsights';
import { WorkBlock } from './WorkBlock';

export interface InsightsViewProps {
  strings: Strings;
  locale: string;
  /** Null only in preview mode, which never reads the service. */
  client: SupabaseClient | null;
  userId: string;
  /** The therapist's clients, for names. */
  clients: ReadonlyArray<{ id: string; name: string }>;
  /** Where the skills come from; the service by default. */
  skills?: SkillsSource;
  /** Where the client feedback comes from; the service by default. */
  feedback?: FeedbackSource;
  /** Opens the settings of the client feedback link. */
  onOpenFeedbackLink?: () => void;
  /** Sample data instead of the service (before real data exists, and for demonstrations). */
  preview?: InsightsPreview;
}

/** Without a backend and outside the preview there is nothing to read. */
const NO_BACKEND: InsightsDataSource = {
  load: () => Promise.reject(new InsightsError('insights_no_backend', 'insights_no_backend')),
  storeMark: () => Promise.reject(new InsightsError('insights_no_backend', 'insights_no_backend')),
};

export function InsightsView(props: InsightsViewProps) {
  const { strings, locale, client, userId } = props;
  const S = strings.insights;
  const previewMode = props.preview?.mode ?? null;
  const previewSkillsMode = props.preview?.skills ?? null;
  const sample = useMemo(
    () => (previewMode && previewSkillsMode ? previewData({ mode: previewMode, skills: previewSkillsMode }, props.clients.map((c) => c.id), new Date()) : null),
    [previewMode, previewSkillsMode, props.clients],
  );
  const source = useMemo(() => sample?.insights ?? (client ? cloudInsights(client, userId) : NO_BACKEND), [sample, client, userId]);
  const data = useInsights(source);
  const [chosen, setChosen] = useState<PeriodId | null>(null);
  const [clientId, setClientId] = useState<string | null>(null);
  const switchValue = useFlagValue('vantor-insights-skills');
  // The preview shows every skill.
  const enabledSkills = useMemo(() => skillsFromSwitch(sample ? 'all' : switchValue), [sample, switchValue]);
  const skills = useMemo(() => sample?.skills ?? props.skills ?? (client ? cloudSkills(client, userId) : null), [sample, props.skills, client, userId]);
  const feedbackOn = useFlagOn('vantor-client-feedback');
  const feedback = useMemo<FeedbackSource | null>(
    () => props.feedback ?? (client ? { load: (period) => loadFeedback(client, MONTHS_OF[period]), hide: (id) => hideFeedback(client, id) } : null),
    [props.feedback, client],
  );
  const names = useMemo(() => new Map(props.clients.map((c) => [c.id, c.name])), [props.clients]);
  const nameOf = (id: string | null) => (id ? (names.get(id) ?? '—') : '—');
  const insights = data.insights;
  const start = insights ? startState(insights) : null;
  const period = chosen ?? (insights ? defaultPeriod(insights) : '1m');
  const p = insights?.[period] ?? null;

  const viewed = useRef(false);
  useEffect(() => {
    if (!insights || viewed.current) return;
    viewed.current = true;
    const ready = Object.values(insights[period].readiness).filter((b) => b.state === 'ready').length;
    track('insights_viewed', { period, state: start ? 'start' : 'blocks', blocks_ready: ready });
  }, [insights, period, start]);

  const onMark = (block: 'dialog' | 'transitions') => async (m: Mark, reject: boolean) => {
    const ok = await data.setMark(m, reject, block);
    if (!ok) showToast({ color: 'critical', message: S.markFailed });
    return ok;
  };

  if (data.status === 'loading' || (data.status === 'loaded' && !insights)) {
    return (
      <div className="vt-ins" data-testid="insights-loading" aria-busy="true" aria-label={S.loading}>
        <Skeleton className="vt-ins-skeleton-head" />
        <Skeleton className="vt-ins-skeleton-block" />
        <Skeleton className="vt-ins-skeleton-block" />
      </div>
    );
  }
  if (data.status === 'error' || !insights || !p) {
    return (
      <div className="vt-ins" data-testid="insights-error">
        <EmptyState
          icon={<LineChart />}
          title={S.loadFailed}
          description={S.loadFailedBody}
          action={
            <Button onClick={data.retry} data-testid="insights-retry">
              {S.retry}
            </Button>
          }
        />
      </div>
    );
  }
  if (start) {
    return (
      <div className="vt-ins" data-testid="insights-start">
        <h1 className="vt-ins-title">{S.title}</h1>
        <EmptyState icon={<LineChart />} title={S.startTitle} description={S.startBody} progress={
            <div className="vt-ins-start-progress">
              <Progress value={start.usable} max={start.need} label={S.startProgress(start.usable, start.need)} />
              <span>{S.startProgress(start.usable, start.need)}</span>
            </div>
          } />
      </div>
    );
  }
  const changePeriod = (v: PeriodId) => {
    setChosen(v);
    track('insights_period_changed', { period: v });
  };
  return (
    <div className="vt-ins" data-testid="insights-page" data-period={period}>
      <header className="vt-ins-head">
        <h1 className="vt-ins-title">{S.titleFor(`${shortDate(locale, p.from)} – ${shortDate(locale, p.to)}`)}</h1>
        <SegmentedControl value={period} onChange={changePeriod} label={S.periodLabel} options={PERIODS.map((id) => ({ value: id, label: S.periods[id] }))} />
      </header>
      {p.counts.sessions === 0 ? (
        <EmptyState title={S.noSessions} description={S.noSessionsBody} data-testid="insights-no-sessions" />
      ) : (
        <>
          <WorkBlock p={p} strings={strings} locale={locale} />
          <SpeechBlock p={p} strings={strings} locale={locale} nameOf={nameOf} />
          <DialogueBlock p={p} strings={strings} locale={locale} nameOf={nameOf} clientId={clientId} onClient={setClientId} onMark={onMark('dialog')} />
          <TransitionsBlock p={p} strings={strings} locale={locale} nameOf={nameOf} clientId={clientId} onMark={onMark('transitions')} />
          {enabledSkills.length && skills ? <SkillsBlock p={p} strings={strings} locale={locale} source={skills} enabled={enabledSkills} nameOf={nameOf} /> : null}
        </>
      )}
      {feedbackOn && feedback && !sample ? <FeedbackBlock strings={strings} locale={locale} period={period} source={feedback} onPeriod={changePeriod} onOpenLink={() => props.onOpenFeedbackLink?.()} /> : null}
    </div>
  );
}
