// What pages, the shell and other features use of this feature.
export { PrivacyReminderPage } from './components/PrivacyReminderToast';
