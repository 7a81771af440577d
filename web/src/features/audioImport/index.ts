// Audio import: what the main window's "upload a session file" operation, the client page and the
// dialogs use. The operation runs, in order: acceptedAudioType (refuse when null) → convertForUpload
// (on any failure keep the file as chosen) → storedAudioForm of the type → "create_session" with
// capture_source "import" → uploadImported (follow "vantor-upload-progress" for the path given to
// onPersisted) → markImportUploaded(path) after success. A dialog cancelled after persisting calls
// discardImport(path).
export { AUDIO_ACCEPT, acceptedAudioType, storedAudioForm } from './lib/audioTypes';
export type { ImportExt, StoredAudioForm } from './lib/audioTypes';
export { CONVERT_MAX_BYTES, FFMPEG_DESKTOP_ONLY, convertForUpload } from './lib/convert';
export type { ConversionResult } from './lib/convert';
export { discardImport, markImportUploaded, persistImportedAudio } from './lib/persist';
export { uploadImported, uploadPercent } from './lib/uploadImported';
export type { UploadImportedReason, UploadImportedRequest, UploadImportedResult } from './lib/uploadImported';
// "Preparing analysis…" of the first-run upload; the caller polls the session's status and passes it in.
export { UploadProgressDialog } from './components/UploadProgressDialog';
export type { UploadProgressDialogProps } from './components/UploadProgressDialog';
