export const privacyReminder = {};

export type PrivacyReminderStrings = typeof privacyReminder;
