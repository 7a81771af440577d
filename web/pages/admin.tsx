import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';

export default function AdminPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/admin" />
    </div>
  );
}
