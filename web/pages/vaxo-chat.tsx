import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';

export default function VaxoChatPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/vaxo-chat" />
    </div>
  );
}
