// What pages, the shell and other features use of this feature.
export { awaitingLabels, defaultPeriod, insightsFor, rejectedFromMarks, speechBand, startState } from './lib/aggregate';
export type { BlockState, Insights, PeriodInsights, WorkSummary } from './lib/aggregate';
export { roundHalfEven } from './lib/round';
export { excerpt } from './lib/excerpt';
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
  weeksOfPeriod,
} from './lib/skills';
export type { SkillId, WeekRecord, WeekRow } from './lib/skills';
export { PERIODS } from './lib/types';
export type { PeriodId, SessionStat } from './lib/types';
