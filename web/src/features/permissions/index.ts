// What pages, the shell and other features use of this feature.
export { notePendingScreenOutcome, notePermissionOutcome, notePromptShown } from './lib/analytics';
export type { PromptAction } from './lib/analytics';
export { fixPermission, promptActionFor, useRecheckOnReturn } from './lib/gate';
export type { MissingPermission } from './lib/gate';
export {
  canPromptPermission,
  checkPermissionStatuses,
  markPermissionRequested,
  missingRecordingPermission,
  openPermissionSettings,
  requestSystemPermission,
  restartApp,
  statusesFromAnswer,
  toStatus,
  wasPermissionRequested,
} from './lib/status';
export type { PermissionKind, PermissionStatus, PermissionStatuses, RecordingPermission } from './lib/status';
export { PermissionBanner } from './components/PermissionBanner';
export { PermissionStore, missingForBanner, missingLabel, usePermissionStatuses } from './lib/store';
export type { PermissionStoreState } from './lib/store';
