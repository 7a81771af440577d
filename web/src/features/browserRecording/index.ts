// The browser's recording roads and the desktop program's side of a hand-off.
//
// Program, main window: MainWindow mounts <HandoffReceiver/>, which answers each claimed
// "vantor://record?handoff=<id>" link with started / busy / blocked / failed.
// Browser: before a recording, `await ensureRecordingPossible()`; to record through the desktop app,
// `await handOffRecording(clientId)` ("app" when it started there). The page mounts <HandoffDialogs/>
// once for the need-app and progress dialogs. With the flag "vantor-browser-recording" on, the page
// records itself through `browserRecorder` (start/pause/resume/stop, useBrowserRecording) and hands the
// stopped recording to uploadBrowserRecording; listUnsentRecordings/finalizeUnsent/discardRecording
// recover recordings a closed tab left behind.
export { answerHandoffClaim, handoffIdOf, listenForHandoffs } from './lib/handoffReceiver';
export type { HandoffAnswer, HandoffClaim, HandoffStarter } from './lib/handoffReceiver';
export { HandoffReceiver } from './components/HandoffReceiver';
export { HandoffDialogs, openDesktopApp, useHandoffDialog } from './components/HandoffDialogs';
export type { HandoffDialogsProps } from './components/HandoffDialogs';
export { ensureRecordingPossible, handOffRecording, handoff, RECORDING_TARGET_KEY } from './lib/handoff';
export type { HandoffDialogState } from './lib/handoff';
export { uploadWithBrowserTus } from './lib/browserTus';
export type { BrowserTusOutcome, BrowserTusRequest, BrowserTusTarget } from './lib/browserTus';
export { WAV_HEADER_BYTES, wavBlob, wavHeader } from './lib/wav';
export {
  BrowserRecordingError,
  browserRecorder,
  cleanOrphanChunks,
  discardRecording,
  elapsedMs,
  finalizeUnsent,
  listUnsentRecordings,
} from './lib/recorder';
export type { BrowserRecordingState, RecordingMode } from './lib/recorder';
export type { RecordingMeta } from './lib/recordingDb';
export { uploadBrowserRecording } from './lib/uploadBrowserRecording';
export { settleUnsentBeforeSignOut } from './lib/signOutUnsent';
export { setSiteOwnerCookie } from './lib/ownerCookies';
export type { BrowserRecordingUpload } from './lib/uploadBrowserRecording';
export { useBrowserRecording } from './components/useBrowserRecording';
// Mounted by the page that records in the browser: the mode question and the recordings left behind.
export { RecordingModeDialog } from './components/RecordingModeDialog';
export { UnsentRecordings } from './components/UnsentRecordings';
export type { UnsentRecordingsProps } from './components/UnsentRecordings';

// The start road the main window hands to startRecording, and the running recording's view.
export { browserRoad } from './lib/browserRoad';
export { BrowserRecordingView } from './components/BrowserRecordingView';
export type { BrowserRecordingViewProps } from './components/BrowserRecordingView';
