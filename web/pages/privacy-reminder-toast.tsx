import { PrivacyReminderPage } from '@/features/privacyReminder';

// The toast does not learn the signed-in session; it never loads the cloud client.
export default function PrivacyReminderToastPage() {
  return <PrivacyReminderPage />;
}
