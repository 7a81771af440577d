import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';

export default function PrivacyReminderToastPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/privacy-reminder-toast" />
    </div>
  );
}
