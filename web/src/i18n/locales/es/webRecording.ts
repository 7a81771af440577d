import type { WebRecordingStrings } from '../en/webRecording';

export const webRecording: WebRecordingStrings = {};
