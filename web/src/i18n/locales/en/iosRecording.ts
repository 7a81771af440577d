export const iosRecording = {};

export type IosRecordingStrings = typeof iosRecording;
