import type { RecordingHandoffStrings } from '../en/recordingHandoff';

export const recordingHandoff: RecordingHandoffStrings = {};
