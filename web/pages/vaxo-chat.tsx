import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';
import { VaxoChatPage } from '@/features/assistant';

export default function Page() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/vaxo-chat">
        <VaxoChatPage />
      </PageFrame>
    </div>
  );
}
