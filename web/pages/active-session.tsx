import { useRouter } from 'next/router';
import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';
import { ActiveSessionPicker } from '@/features/activeSession';
import { getSupabaseClient } from '@/cloud/client';

export default function ActiveSessionPage() {
  const marker = useSessionMarker();
  const router = useRouter();
  return (
    <div data-session={marker}>
      <PageFrame route="/active-session" />
      <ActiveSessionPicker
        cloud={getSupabaseClient}
        asPath={router.asPath}
        dropQuery={() => void router.replace('/active-session', undefined, { shallow: true })}
      />
    </div>
  );
}
