import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';

export default function TrayPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/tray" />
    </div>
  );
}
