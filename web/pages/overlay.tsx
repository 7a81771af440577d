import { useSessionMarker } from '@/features/auth';
import { OverlayPage as Overlay } from '@/features/overlay';

export default function OverlayPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <Overlay />
    </div>
  );
}
