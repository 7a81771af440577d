import type { IosRecordingStrings } from '../en/iosRecording';

export const iosRecording: IosRecordingStrings = {};
