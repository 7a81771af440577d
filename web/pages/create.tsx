import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';
import { CreateWizard } from '@/features/website';

export default function CreatePage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/create">
        <CreateWizard />
      </PageFrame>
    </div>
  );
}
