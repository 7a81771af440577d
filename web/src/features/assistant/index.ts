// What pages, the shell and other features use of this feature.
export { announcePointDone, onPointDone } from './recap/exchange';
export { nextSessionPreparation, planPoints, setPointDone } from './recap/notes';
export type { LivePoint, NextSessionPrep } from './recap/notes';
