// What pages, the shell and other features use of this feature.
export { awaitingLabels, defaultPeriod, insightsFor, rejectedFromMarks, speechBand, startState } from './lib/aggregate';
export type { BlockState, Insights, PeriodInsights, WorkSummary } from './lib/aggregate';
export { roundHalfEven } from './lib/round';
export { episodeTexts, excerpt } from './lib/excerpt';
export { previewSessions, previewSkillsSource } from './lib/preview';
export type { Episode, PreviewMode, PreviewSkillsSource } from './lib/preview';
export {
  SKILLS,
  hasData,
  isSkillId,
  skillGroup,
  skillGroupsFor,
  skillsFromSwitch,
  skillsWithMinimumMet,
  statusOfTotals,
  timeLabel,
  totalsOf,
  weekChartTop,
  weekOpens,
  weeksOfPeriod,
} from './lib/skills';
export type { SkillId, WeekRecord, WeekRow } from './lib/skills';
export { PERIODS } from './lib/types';
export type { PeriodId, SessionStat } from './lib/types';
export { sessionStatFromRow, sessionStatsFromRows } from './lib/rows';
export { beforeNote, cellTint, change, chartMean, chartTop, speechBarWidth, transitionGrid, usualNote } from './lib/view';
export type { GridRow, WorkFigure } from './lib/view';
export { InsightsView } from './components/InsightsView';
export type { InsightsViewProps } from './components/InsightsView';
export { PREVIEW_CLIENTS, insightsPreviewFor, previewData } from './api/previewSource';
export type { InsightsPreview } from './api/previewSource';
