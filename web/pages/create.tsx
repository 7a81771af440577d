import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';

export default function CreatePage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/create" />
    </div>
  );
}
