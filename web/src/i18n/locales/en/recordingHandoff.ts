export const recordingHandoff = {};

export type RecordingHandoffStrings = typeof recordingHandoff;
