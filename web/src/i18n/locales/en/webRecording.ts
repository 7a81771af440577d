export const webRecording = {
  modeTitle: 'Where is the session?',
  modeBody: 'In the office: put your phone or laptop between you. Online: pick the call\'s tab and turn on tab audio, ideally with headphones.',
  modeOnline: 'Online',
  modeRoom: 'In the office',
  signOutDiscardConfirm: 'A recording in this browser has not been uploaded. Signing out deletes it from this computer. Sign out anyway?',
  keepTabOpen: 'Keep this tab open until the upload finishes. Closing it stops the upload.',
  unsentTitle: 'A recording in this browser has not been uploaded',
  unsentUpload: 'Upload',
  unsentDiscard: 'Delete',
};

export type WebRecordingStrings = typeof webRecording;
