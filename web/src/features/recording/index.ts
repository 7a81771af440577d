// What pages, the shell and other features use of this feature.
export { RecordingPicker } from './components/RecordingPicker';
export type { PickerEntry, PickerTexts } from './components/RecordingPicker';
export { captureLineText, parseCaptureLine } from './lib/captureLine';
export { clockFromAnswer, formatDuration } from './lib/clock';
export {
  canRecordHere,
  pauseRecording,
  resumeRecording,
  setRecordingClient,
  startErrorMessage,
  startRecording,
  stopRecording,
} from './lib/control';
export type { BrowserRoad, StartOptions } from './lib/control';
export {
  draftOfFamily,
  getDraftMethodology,
  getDraftNotes,
  getDraftTitle,
  isDraftId,
  isNoSpeech,
  latestRecordingDraftId,
  listDraftViews,
  qualityBuckets,
  latestRecordingDraft,
  setDraftClient,
  setDraftMethodology,
  setDraftNotes,
  setDraftTitle,
} from './lib/drafts';
export type { DraftView } from './lib/drafts';
export { endAskDefaultAnswer, endAskNoLabel, endAskReason, endAskTitle, plannedEnd, scheduleEndFor, useEndAsk } from './lib/endAsk';
export { dictationCapture } from './lib/dictation';
export type { SpeechCapture } from './lib/dictation';
export { familyOfPath, isFamily } from './lib/family';
export { useActionController, useCaptureLevel, useClockSnapshot, useRecordingClient } from './lib/hooks';
export { getRecordingClient, toRecordingClient } from './lib/control';
export { useReducedMotion } from './lib/motion';
export { logNotesTransferFailed, logRecordingRecovery } from './lib/recoveryLog';
export { STOP_CLICKED_EVENT, stopClicks } from './lib/stopClicks';
export type { StopClicks } from './lib/stopClicks';
export { RecordingError } from './lib/types';
export type { RecordingClient } from './lib/types';
