import type { PluralForms } from '@/i18n/types';

export const recordingBackground = {
  uploadingToCloud: 'Listening to your recording…',
  cancel: 'Cancel',
  open: 'Open',
  savedPreparing: 'Writing the summary…',
  retry: 'Retry',
  delete: 'Delete',
  failedTitle: 'Couldn’t upload the recording',
  offlineTitle: 'Couldn’t upload — check your connection',
  serverIssueTitle: 'Upload paused on our end',
  serverIssueBody: 'The recording is safe on this computer. We’ll upload it automatically as soon as our servers recover.',
  noClient: 'No client',
  cancelled: 'Recording deleted',
  undo: 'Undo',
  deleteFailed: 'Couldn’t delete the recording. Please try again.',
  cancelUnavailable: 'Session is already saved. Open it to delete it.',
  cancelDeleteFailed: 'Could not delete the recording yet. It will stay on this computer and retry.',
  signInAgainTitle: 'Sign in again to upload',
  signInAgain: { one: '{count} recording is waiting on this computer and will upload as soon as you sign in.', other: '{count} recordings are waiting on this computer and will upload as soon as you sign in.' } as PluralForms,
  waitingForSignInTitle: 'Recordings saved on this computer',
  waitingForSignInCount: { one: '{count} recording is safe here and will upload as soon as you sign in.', other: '{count} recordings are safe here and will upload as soon as you sign in.' } as PluralForms,
};

export type RecordingBackgroundStrings = typeof recordingBackground;
