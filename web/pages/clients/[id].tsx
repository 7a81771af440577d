import { useCallback } from 'react';
import { useRouter } from 'next/router';
import { PageFrame } from '@/components/PageFrame';
import { ClientPage } from '@/features/clients';
import { getSupabaseClient } from '@/cloud/client';
import { RecordingModeDialog, browserRoad } from '@/features/browserRecording';
import { useLocale } from '@/i18n/useLocale';

export default function Page() {
  const router = useRouter();
  const { strings } = useLocale();
  const id = router.isReady && typeof router.query.id === 'string' ? router.query.id : null;
  const navigate = useCallback((url: string) => void router.push(url), [router]);
  const replace = useCallback((url: string) => void router.replace(url, undefined, { shallow: true }), [router]);
  return (
    <PageFrame route="/clients/[id]" testId="page">
      <ClientPage cloud={getSupabaseClient} clientId={id} query={router.query} navigate={navigate} replace={replace} browserRoad={browserRoad} browserDialogs={<RecordingModeDialog strings={strings} />} />
    </PageFrame>
  );
}
