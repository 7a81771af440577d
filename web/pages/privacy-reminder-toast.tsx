import { PageFrame } from '@/components/PageFrame';

// The toast does not learn the signed-in session; it never loads the cloud client.
export default function PrivacyReminderToastPage() {
  return <PageFrame route="/privacy-reminder-toast" />;
}
