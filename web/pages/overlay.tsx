import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';

export default function OverlayPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/overlay" />
    </div>
  );
}
