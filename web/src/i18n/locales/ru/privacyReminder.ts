import type { PrivacyReminderStrings } from '../en/privacyReminder';

export const privacyReminder: PrivacyReminderStrings = {};
