// Audio import: what the main window's "upload a session file" operation, the client page and the
// dialogs use.
//
// importSessionFile runs the whole chain for one file: acceptedAudioType (refused: "unsupported_file")
// → convertForUpload (on any failure the file as chosen) → storedAudioForm → "create_session" with
// capture_source "import" → uploadImported (following "vantor-upload-progress" once persisted) →
// markImportUploaded. The pieces are exported for callers that need them one by one; a dialog
// cancelled after persisting calls discardImport(path).
export { AUDIO_ACCEPT, acceptedAudioType, storedAudioForm } from './lib/audioTypes';
export type { ImportExt, StoredAudioForm } from './lib/audioTypes';
export { CONVERT_MAX_BYTES, FFMPEG_DESKTOP_ONLY, convertForUpload } from './lib/convert';
export type { ConversionResult } from './lib/convert';
export { discardImport, markImportUploaded, persistImportedAudio } from './lib/persist';
export { uploadImported, uploadPercent } from './lib/uploadImported';
export type { UploadImportedReason, UploadImportedRequest, UploadImportedResult } from './lib/uploadImported';
export { importSessionFile } from './lib/importOperation';
export type { ImportFileFailure, ImportFileRequest, ImportFileResult } from './lib/importOperation';
// The session date of a first-run upload: an MP4 file's own creation time, else null.
export { fileRangeReader, readMp4Info } from './lib/mp4Header';
export type { Mp4Info } from './lib/mp4Header';
// The first-run upload of a file dropped or chosen on the welcome, with its dialog; the cloud reads it uses.
export { FirstRunUploadDialog } from './components/FirstRunUploadDialog';
export type { FirstRunUploadDialogProps } from './components/FirstRunUploadDialog';
export { FirstRunUpload, firstRunSessionDate } from './lib/firstRunUpload';
export type { FirstRunDeps } from './lib/firstRunUpload';
export { readSessionStatus, setSessionDate } from './lib/historyData';
// "Preparing analysis…" of the first-run upload; the caller polls the session's status and passes it in.
export { UploadProgressDialog } from './components/UploadProgressDialog';
export type { UploadProgressDialogProps } from './components/UploadProgressDialog';
// "Bring in sessions from Zoom": the main window mounts HistoryImportHost once (MainWindow does in the
// program; a browser page mounts it itself); openHistoryImport() shows it. ImportHistoryDialog is the
// dialog alone, for a host that brings its own data and client creation.
export { HistoryImportHost, OPEN_HISTORY_IMPORT_EVENT, openHistoryImport } from './components/HistoryImportHost';
export { ImportHistoryDialog } from './components/ImportHistoryDialog';
export type { ImportHistoryData, ImportHistoryDialogProps } from './components/ImportHistoryDialog';
// "Upload session" of the main window: the overlay and the chain's outcome texts.
export { UploadSessionHost, UploadSessionOverlay } from './components/UploadSessionOverlay';
export type { UploadSessionClient, UploadSessionHostProps, UploadSessionOverlayProps } from './components/UploadSessionOverlay';
export { fileSizeText, uploadFailureText, uploadSession } from './lib/uploadSession';
export type { UploadSessionOutcome } from './lib/uploadSession';
