// What pages, the shell and other features use of this feature.
export { SHORT_RECORDING_S, failureKind, toTarget as sessionTargetOf, uploadPipeline } from './lib/pipeline';
export type { UploadPipeline } from './lib/pipeline';
export { startReconciliation } from './lib/reconcileSchedule';
export type { SessionTarget, UploadResult } from './lib/types';
