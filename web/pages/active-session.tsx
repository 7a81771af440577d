import { useRouter } from 'next/router';
import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';
import { ActiveSessionPage as Page } from '@/features/activeSession';
import { getSupabaseClient } from '@/cloud/client';
import { recordingTargetHandoff } from '@/features/schedule';

const takeAutoChosen = () => recordingTargetHandoff.take();

export default function ActiveSessionPage() {
  const marker = useSessionMarker();
  const router = useRouter();
  return (
    <div data-session={marker}>
      <PageFrame route="/active-session" testId="page">
        <Page
          cloud={getSupabaseClient}
          asPath={router.asPath}
          replace={(url) => void router.replace(url, undefined, { shallow: url === '/active-session' })}
          navigate={(url) => void router.push(url)}
          takeAutoChosen={takeAutoChosen}
        />
      </PageFrame>
    </div>
  );
}
