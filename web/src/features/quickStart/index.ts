// What pages, the shell and other features use of this feature.
export { addPointsToSession, latestReadySession, sessionExists } from './lib/notePoints';
export {
  EV,
  emitAttachStopped,
  emitOpenPicker,
  emitOpenStopped,
  emitReflect,
  emitShortAnswer,
  requestClientList,
  requestCreateClient,
  suggestionLabels,
  useQuickStartChoice,
} from './lib/protocol';
export type { ChoiceItem, ListedClient } from './lib/protocol';
export { RecapResponder, readClientRecap } from './lib/recap';
export { QuickStartResponder } from './lib/responder';
export { buildChoice, loadHistories } from './lib/suggest';
export type { NowAppointment } from './lib/suggest';
export type { ClientRecap } from './lib/recap';
export { NOTE_POINTS_CHANGED } from './lib/notePoints';
export type { RecapPoint } from './lib/recap';
export type { WidgetRecapSummary } from './lib/recap';
export { latestReadySessionQuery } from './lib/notePoints';
