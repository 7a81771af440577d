import { useRouter } from 'next/router';
import { PageFrame } from '../src/components/PageFrame';
import { useSessionMarker } from '../src/features/auth/lib/useSessionMarker';
import { ActiveSessionPicker } from '../src/features/activeSession/components/ActiveSessionPicker';
import { getSupabaseClient } from '../src/cloud/client';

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
