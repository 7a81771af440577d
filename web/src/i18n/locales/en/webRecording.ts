export const webRecording = {};

export type WebRecordingStrings = typeof webRecording;
