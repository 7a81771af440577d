import { PageFrame } from '@/components/PageFrame';
import { SessionPage } from '@/features/sessionPage';

export default function Page() {
  return (
    <PageFrame route="/sessions/[id]">
      <SessionPage />
    </PageFrame>
  );
}
