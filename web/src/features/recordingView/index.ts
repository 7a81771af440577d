// What pages, the shell and other features use of this feature.
export { ControlBar } from './components/ControlBar';
export type { ControlBarProps } from './components/ControlBar';
export { LevelMeter } from './components/LevelMeter';
export type { LevelSource } from './components/LevelMeter';
export { PlanPoints, usePlan } from './components/PlanPoints';
export type { PlanSource } from './components/PlanPoints';
export { PointsList } from './components/PointsList';
export type { NotePoint, PointsTexts } from './components/PointsList';
export { SessionHeader } from './components/SessionHeader';
export type { Approach, SessionHeaderTexts } from './components/SessionHeader';
export { ClientPickerPopover } from './components/ClientPickerPopover';
export { LevelFeed, levelToUnit } from './lib/level';
export { insertDictation, splitDictation } from './lib/points';
export { PlanTicker } from './lib/planTicks';
export type { PlanPoint } from './lib/planTicks';
