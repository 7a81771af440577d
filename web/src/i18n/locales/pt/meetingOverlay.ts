import type { MeetingOverlayStrings } from '../en/meetingOverlay';

export const meetingOverlay: MeetingOverlayStrings = {};
