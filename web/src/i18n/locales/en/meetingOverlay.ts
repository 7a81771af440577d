export const meetingOverlay = {};

export type MeetingOverlayStrings = typeof meetingOverlay;
