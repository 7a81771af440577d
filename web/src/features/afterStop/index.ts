// What pages, the shell and other features use of this feature.
export {
  displayForm,
  overlayActive,
  reportAssigned,
  reportConnectivity,
  reportUpload,
  sendAfterStopReport,
} from './lib/state';
export type { AfterStopReport, AfterStopState, UploadOutcome } from './lib/state';
export { useAfterStopState } from './lib/useAfterStopState';
