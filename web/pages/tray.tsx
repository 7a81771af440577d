import { useSessionMarker } from '@/features/auth';
import { TrayPage as Tray } from '@/features/tray';

export default function TrayPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <Tray />
    </div>
  );
}
